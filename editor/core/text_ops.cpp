/*
 * Cuts text into lines, reads stretches of the line buffer out as strings joined by CR LF, and
 * measures indentation. TextBetween brings both ends into the text through ClampToText, so its
 * offsets stay within their lines, while ColumnText limits the columns line by line.
 */
#include "text_ops.h"

#include <algorithm>

namespace scrivelle::textops {

// The parts are views into `text`, which must outlive them. Empty text gives one empty part, and
// "a\r\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            parts.push_back(text.substr(start, i - start));
            // Steps onto the LF of a pair, so that the next increment passes both; otherwise CR LF
            // would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

Pos ClampToText(const LineBuffer& lines, Pos p)
{
    const LineNo last(std::max(lines.count(), 1));
    const LineNo line = std::clamp(p.line, LineNo(1), last);
    const int length = line.v <= lines.count() ? lines.length(line) : 0;
    return Pos(line, std::clamp(p.col, ColNo(1), ColNo::fromOffset(length)));
}

std::string TextBetween(const LineBuffer& lines, Pos a, Pos b)
{
    if (lines.empty()) return {};
    a = ClampToText(lines, a);
    b = ClampToText(lines, b);
    if (b <= a) return {};
    if (a.line == b.line)
        return std::string(lines.text(a.line).substr(a.col.offset(), b.col - a.col));
    LineCursor walk;
    std::string out(lines.text(a.line, walk).substr(a.col.offset()));
    for (LineNo n = a.line + 1; n < b.line; n = n + 1) {
        out += "\r\n";
        out += lines.text(n, walk);
    }
    out += "\r\n";
    out += lines.text(b.line, walk).substr(0, b.col.offset());
    return out;
}

std::string ColumnText(const LineBuffer& lines, Pos topLeft, Pos bottomRight)
{
    std::string out;
    const int last = std::min(bottomRight.line.v, lines.count());
    LineCursor walk;
    for (int n = topLeft.line.v; n <= last; ++n) {
        if (n > topLeft.line.v) out += "\r\n";
        const std::string_view line = lines.text(LineNo(n), walk);
        // A short line still keeps its row: columns 3 up to 6 give "cd" of "abcd" and nothing of
        // "a".
        const std::size_t from = std::min<std::size_t>(topLeft.col.offset(), line.size());
        const std::size_t to = std::min<std::size_t>(bottomRight.col.offset(), line.size());
        if (to > from) out += line.substr(from, to - from);
    }
    return out;
}

int LeadingCount(std::string_view line)
{
    int n = 0;
    while (n < static_cast<int>(line.size())) {
        const auto c = static_cast<unsigned char>(line[n]);
        if (c < 1 || c > 32) break;
        ++n;
    }
    return n;
}

int LeadingWidth(std::string_view line)
{
    int w = 0;
    // A tab adds 8 wherever it stands, so a blank and a tab make 9, not 8 as drawn.
    for (int i = 0, n = LeadingCount(line); i < n; ++i) w += line[i] == '\t' ? 8 : 1;
    return w;
}

} // namespace scrivelle::textops

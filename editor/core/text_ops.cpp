#include "text_ops.h"

#include <algorithm>

namespace scrivelle::textops {

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            parts.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

namespace {

// Bookmarks follow the lines they stand on.
void ShiftMarksAfterInsert(EditorState& s, LineNo at, int added)
{
    if (added == 0) return;
    for (auto& m : s.bookmarks)
        if (m && m->line > at) m->line = m->line + added;
}

void ShiftMarksAfterRemove(EditorState& s, LineNo first, LineNo last)
{
    const int removed = last - first;
    if (removed == 0) return;
    for (auto& m : s.bookmarks) {
        if (!m) continue;
        if (m->line > last) m->line = m->line - removed;
        else if (m->line > first) m->line = first;
    }
}

} // namespace

Pos InsertText(EditorState& s, Pos p, std::string_view text)
{
    if (s.lines().empty()) s.doc.insertLine(LineNo(1), {});
    const LineNo n(std::clamp(p.line.v, 1, s.lines().count()));
    std::string line(s.lines().text(n));
    const std::size_t off = static_cast<std::size_t>(p.col.offset());
    if (off > line.size()) line.append(off - line.size(), ' ');
    const std::string tail = line.substr(off);
    line.resize(off);

    const auto parts = SplitLines(text);
    if (parts.size() == 1) {
        line.append(parts[0]);
        const Pos end(n, ColNo::fromOffset(static_cast<int>(line.size())));
        line.append(tail);
        s.doc.setLine(n, line);
        return end;
    }
    line.append(parts[0]);
    s.doc.setLine(n, line);
    for (std::size_t i = 1; i + 1 < parts.size(); ++i)
        s.doc.insertLine(n + static_cast<int>(i), parts[i]);
    std::string lastLine(parts.back());
    const Pos end(n + static_cast<int>(parts.size() - 1),
                  ColNo::fromOffset(static_cast<int>(lastLine.size())));
    lastLine.append(tail);
    s.doc.insertLine(end.line, lastLine);
    ShiftMarksAfterInsert(s, n, static_cast<int>(parts.size() - 1));
    return end;
}

std::string TextBetween(const EditorState& s, Pos a, Pos b)
{
    if (s.lines().empty()) return {};
    a = s.clampToText(a);
    b = s.clampToText(b);
    if (b <= a) return {};
    if (a.line == b.line)
        return std::string(s.lines().text(a.line).substr(a.col.offset(), b.col - a.col));
    std::string out(s.lines().text(a.line).substr(a.col.offset()));
    for (LineNo n = a.line + 1; n < b.line; n = n + 1) {
        out += "\r\n";
        out += s.lines().text(n);
    }
    out += "\r\n";
    out += s.lines().text(b.line).substr(0, b.col.offset());
    return out;
}

std::string RemoveText(EditorState& s, Pos a, Pos b)
{
    if (s.lines().empty()) return {};
    a = s.clampToText(a);
    b = s.clampToText(b);
    if (b <= a) return {};
    std::string removed = TextBetween(s, a, b);
    std::string joined(s.lines().text(a.line).substr(0, a.col.offset()));
    joined += s.lines().text(b.line).substr(b.col.offset());
    s.doc.setLine(a.line, joined);
    if (b.line > a.line) s.doc.eraseLines(a.line + 1, b.line - a.line);
    ShiftMarksAfterRemove(s, a.line, b.line);
    return removed;
}

std::string ColumnText(const EditorState& s, Pos topLeft, Pos bottomRight)
{
    std::string out;
    const int last = std::min(bottomRight.line.v, s.lines().count());
    for (int n = topLeft.line.v; n <= last; ++n) {
        if (n > topLeft.line.v) out += "\r\n";
        const std::string_view line = s.lines().text(LineNo(n));
        const std::size_t from = std::min<std::size_t>(topLeft.col.offset(), line.size());
        const std::size_t to = std::min<std::size_t>(bottomRight.col.offset(), line.size());
        if (to > from) out += line.substr(from, to - from);
    }
    return out;
}

std::string RemoveColumn(EditorState& s, Pos topLeft, Pos bottomRight)
{
    std::string removed = ColumnText(s, topLeft, bottomRight);
    const int last = std::min(bottomRight.line.v, s.lines().count());
    for (int n = topLeft.line.v; n <= last; ++n) {
        std::string line(s.lines().text(LineNo(n)));
        const std::size_t from = std::min<std::size_t>(topLeft.col.offset(), line.size());
        const std::size_t to = std::min<std::size_t>(bottomRight.col.offset(), line.size());
        if (to > from) {
            line.erase(from, to - from);
            s.doc.setLine(LineNo(n), line);
        }
    }
    return removed;
}

Pos InsertColumn(EditorState& s, Pos at, std::string_view text)
{
    if (s.lines().empty()) s.doc.insertLine(LineNo(1), {});
    const auto parts = SplitLines(text);
    Pos end = at;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const LineNo n = at.line + static_cast<int>(i);
        if (n.v > s.lines().count()) s.doc.insertLine(n, {});
        end = Pos(n, at.col + static_cast<int>(parts[i].size()));
        if (parts[i].empty()) continue; // nothing to place: no padding either
        std::string line(s.lines().text(n));
        const std::size_t off = static_cast<std::size_t>(at.col.offset());
        if (off > line.size()) line.append(off - line.size(), ' ');
        line.insert(off, parts[i]);
        s.doc.setLine(n, line);
    }
    return end;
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
    for (int i = 0, n = LeadingCount(line); i < n; ++i) w += line[i] == '\t' ? 8 : 1;
    return w;
}

} // namespace scrivelle::textops

// The document's Replace All: every replacement of a run as one change of
// the text, carried out and taken back.
#include "document.h"

#include "replace_run.h"

#include <algorithm>

namespace scrivelle {

// The run must hold at least one change, since front() is read without a test. The start is taken
// from the first change before the text is touched, while its line and offset still fit.
Pos Document::replaceRun(const EditInfo& info, std::shared_ptr<const ReplaceRunData> run)
{
    RunReplaced c{std::move(run), Pos(), Pos(), true};
    c.start = Pos(LineNo(c.run->changes.front().line), ColNo::fromOffset(c.run->changes.front().offset));
    c.end = applyRun(*c.run);
    const Pos end = c.end;
    addUndo(record(info, std::move(c)));
    return end;
}

// Text without an LF just replaces line n and gives 0; a, LF, b, LF, c puts a on line n, b and c
// below it, and gives 2. The text must not point into line n itself, which the first step
// overwrites.
int Document::setSplitLines(LineNo n, std::string_view text)
{
    std::size_t nl = text.find('\n');
    setLine(n, text.substr(0, nl));
    int added = 0;
    while (nl != std::string_view::npos) {
        text.remove_prefix(nl + 1);
        nl = text.find('\n');
        ++added;
        insertLine(n + added, text.substr(0, nl));
    }
    moveMarks(n, n, added);
    return added;
}

// The changes must come in order of line and offset. Their offsets count in the line as it was
// before the run, and newAt walks through the joined new texts in step with them.
Pos Document::applyRun(const ReplaceRunData& run)
{
    Pos after;
    int shift = 0; // lines the run has added above the current one
    std::size_t oldAt = 0, newAt = 0;
    std::string out;
    const auto& ch = run.changes;
    for (std::size_t i = 0; i < ch.size();) {
        const LineNo n(ch[i].line + shift);
        const std::string_view line = lines_.text(n);
        out.clear();
        std::size_t pos = 0;
        std::size_t lastEnd = 0; // in `out`, after the last new text
        for (; i < ch.size() && ch[i].line + shift == n.v; ++i) {
            const RunChange& c = ch[i];
            out.append(line.substr(pos, static_cast<std::size_t>(c.offset) - pos));
            out.append(run.newTexts, newAt, c.newLength);
            lastEnd = out.size();
            pos = static_cast<std::size_t>(c.offset) + c.oldLength;
            oldAt += c.oldLength;
            newAt += c.newLength;
        }
        out.append(line.substr(std::min(pos, line.size())));
        // Only the text up to the last replacement decides the end position. When both words of
        // "foo foo" become a, LF, b, lastEnd is 7, there are 2 breaks and the last LF is at 5, so
        // the run ends two lines down at offset 1.
        const std::string_view head(out.data(), lastEnd);
        const auto breaks = static_cast<int>(std::count(head.begin(), head.end(), '\n'));
        const std::size_t lineStart = head.rfind('\n');
        const std::size_t col = lineStart == std::string_view::npos ? lastEnd : lastEnd - lineStart - 1;
        after = Pos(n + breaks, ColNo::fromOffset(static_cast<int>(col)));
        shift += setSplitLines(n, out);
    }
    return after;
}

// Works from the top down: the lines above n are already restored, so the recorded line numbers
// fit without a shift.
void Document::revertRun(const ReplaceRunData& run)
{
    std::size_t oldAt = 0, newAt = 0;
    std::string joined, out;
    const auto& ch = run.changes;
    for (std::size_t i = 0; i < ch.size();) {
        const LineNo n(ch[i].line);
        std::size_t j = i;
        int breaks = 0;
        // Looks ahead with k to learn how many lines the replaced line now covers; newAt stays put
        // for the rebuilding loop below.
        for (std::size_t k = newAt; j < ch.size() && ch[j].line == n.v; ++j) {
            breaks += static_cast<int>(std::count(run.newTexts.begin() + static_cast<std::ptrdiff_t>(k),
                                                  run.newTexts.begin() + static_cast<std::ptrdiff_t>(k + ch[j].newLength), '\n'));
            k += ch[j].newLength;
        }
        joined.assign(lines_.text(n));
        for (int b = 1; b <= breaks; ++b) {
            joined += '\n';
            joined += lines_.text(n + b);
        }
        out.clear();
        std::size_t pos = 0;     // in `joined`
        std::size_t origPos = 0; // in the line as it was
        for (; i < j; ++i) {
            const RunChange& c = ch[i];
            const std::size_t same = static_cast<std::size_t>(c.offset) - origPos;
            out.append(joined, pos, same);
            out.append(run.oldTexts, oldAt, c.oldLength);
            pos += same + c.newLength;
            origPos = static_cast<std::size_t>(c.offset) + c.oldLength;
            oldAt += c.oldLength;
            newAt += c.newLength;
        }
        out.append(joined, std::min(pos, joined.size()));
        setLine(n, out);
        if (breaks > 0) {
            eraseLines(n + 1, breaks);
            moveMarks(n, n + breaks, 0);
        }
    }
}

} // namespace scrivelle

// The document's Replace All: every replacement of a run as one change of
// the text, carried out and taken back.
#include "document.h"

#include "replace_run.h"

#include <algorithm>
#include <functional>

namespace scrivelle {

// The run must hold at least one replacement, since its first line and column give the record's
// start. The change is carried out before it is recorded, so the record also keeps the places that
// applyRun notes, which revertRun uses later. The end is copied out first because recording moves
// c away.
Pos Document::replaceRun(const EditInfo& info, std::shared_ptr<const ReplaceRunData> run)
{
    RunReplaced c{std::move(run), Pos(), Pos(), true};
    c.start = Pos(c.run->lines[0], c.run->cols[0]);
    c.end = applyRun(*c.run, c.places);
    const Pos end = c.end;
    addUndo(record(info, std::move(c)));
    return end;
}

// The text "a\nb\nc" makes line n "a", puts "b" and "c" in as the two lines after it and returns
// 2. Text without a break just replaces line n. Bookmarks below move down by the number of added
// lines.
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

// Works through the run line by line, building the whole new line in `out` before writing it. This
// relies on the run's entries being sorted by line and, within a line, by column, and on both
// being counted in the text as it was before the run.
Pos Document::applyRun(const ReplaceRunData& run, std::shared_ptr<const RunBlockPlaces>& places)
{
    const LineBuffer::Packing packing(lines_);
    auto noted = std::make_shared<RunBlockPlaces>();
    const std::string_view block = lines_.fileBlock();
    const std::less_equal<const char*> le;
    Pos after;
    int shift = 0; // lines the run has added above the current one
    RunTexts::Reader newTexts(run.newTexts);
    std::string out;
    const std::size_t count = run.size();
    for (std::size_t i = 0; i < count;) {
        const LineNo n = run.lines[i] + shift;
        const std::string_view line = lines_.text(n);
        // The line's bytes may lie outside the block, and the built-in pointer comparison promises
        // no order between separate arrays; std::less_equal does.
        const bool inBlock = !block.empty() && le(block.data(), line.data()) &&
                             le(line.data() + line.size(), block.data() + block.size());
        // Offsets are stored one higher, so that 0 can mean the line did not lie in the block.
        noted->offsets.push_back(inBlock ? std::uint64_t(line.data() - block.data()) + 1 : 0);
        out.clear();
        std::size_t pos = 0;
        std::size_t lastEnd = 0; // in `out`, after the last new text
        for (; i < count && run.lines[i] + shift == n; ++i) {
            const auto offset = static_cast<std::size_t>(run.cols[i].offset());
            out.append(line.substr(pos, offset - pos));
            out.append(newTexts.next());
            lastEnd = out.size();
            pos = offset + run.oldTexts.length(i);
        }
        // The limit matters because substr throws when its start lies beyond the line's end.
        out.append(line.substr(std::min(pos, line.size())));
        const std::string_view head(out.data(), lastEnd);
        const auto breaks = static_cast<int>(std::count(head.begin(), head.end(), '\n'));
        const std::size_t lineStart = head.rfind('\n');
        // With out "ab\ncd" up to the last new text, lastEnd is 5 and the break is at 2, so the
        // offset is 2: column 3 of line n + 1.
        const std::size_t col = lineStart == std::string_view::npos ? lastEnd : lastEnd - lineStart - 1;
        after = Pos(n + breaks, ColNo::fromOffset(static_cast<int>(col)));
        shift += setSplitLines(n, out);
    }
    places = std::move(noted);
    return after;
}

// Goes from the top down, and each line is whole again before the next is visited, so the run's
// old line numbers hold without a shift.
void Document::revertRun(const ReplaceRunData& run, const RunBlockPlaces* places)
{
    const std::string_view block = lines_.fileBlock();
    std::size_t k = 0; // the run's lines, in order
    const LineBuffer::Packing packing(lines_);
    // Two readers walk the new texts: newAhead runs ahead to count a line's breaks, newTexts
    // follows when the line is rebuilt.
    RunTexts::Reader oldTexts(run.oldTexts), newTexts(run.newTexts), newAhead(run.newTexts);
    std::string joined, out;
    const std::size_t count = run.size();
    for (std::size_t i = 0; i < count;) {
        const LineNo n = run.lines[i];
        std::size_t j = i;
        int breaks = 0;
        for (; j < count && run.lines[j] == n; ++j) {
            const std::string_view t = newAhead.next();
            breaks += static_cast<int>(std::count(t.begin(), t.end(), '\n'));
        }
        // If "foo" in "foo bar" became "x\ny", the lines "x" and "y bar" join to "x\ny bar". The
        // loop below puts "foo" in place of the first three bytes and the tail " bar" completes
        // the old line.
        joined.assign(lines_.text(n));
        for (int b = 1; b <= breaks; ++b) {
            joined += '\n';
            joined += lines_.text(n + b);
        }
        out.clear();
        std::size_t pos = 0;     // in `joined`
        std::size_t origPos = 0; // in the line as it was
        for (; i < j; ++i) {
            const auto offset = static_cast<std::size_t>(run.cols[i].offset());
            const std::size_t same = offset - origPos;
            out.append(joined, pos, same);
            const std::string_view old = oldTexts.next();
            out.append(old);
            pos += same + newTexts.next().size();
            origPos = offset + old.size();
        }
        out.append(joined, std::min(pos, joined.size()));
        // The line as it was, where the block still holds it.
        const std::uint64_t place = places && k < places->offsets.size() ? places->offsets[k] : 0;
        ++k;
        const std::size_t at = static_cast<std::size_t>(place - 1);
        // Comparing against what remains after `at` avoids a sum that could overflow, and
        // comparing the bytes makes sure the block really holds this line. Otherwise the rebuilt
        // text is written.
        if (place != 0 && at <= block.size() && out.size() <= block.size() - at && block.substr(at, out.size()) == out) {
            setLine(n, block.substr(at, out.size()));
        } else {
            setLine(n, out);
        }
        if (breaks > 0) {
            eraseLines(n + 1, breaks);
            moveMarks(n, n + breaks, 0);
        }
    }
}

} // namespace scrivelle

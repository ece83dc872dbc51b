#include "search/search_range.h"

#include <algorithm>

namespace scrivelle::search {

SearchRange SearchRange::OfSelection(const EditorState& s)
{
    SearchRange r;
    r.whole = false;
    r.mode = s.selectionMode;
    r.begin = s.selectionBegin();
    r.end = s.selectionEnd();
    if (!s.hasSelection()) r.end = r.begin; // holds nothing
    return r;
}

SearchRange SearchRange::Default(const EditorState& s)
{
    if (s.lines().empty() || !s.hasSelection() || s.selectionBegin().line == s.selectionEnd().line) return Whole();
    return OfSelection(s);
}

LineNo SearchRange::lastLine(const LineBuffer& lines) const
{
    return whole ? lines.last() : std::min(end.line, lines.last());
}

std::size_t SearchRange::low(LineNo n) const
{
    if (whole || mode == SelectionMode::Line) return 0;
    if (mode == SelectionMode::Column || n == begin.line) return static_cast<std::size_t>(begin.col.offset());
    return 0;
}

std::size_t SearchRange::high(const LineBuffer& lines, LineNo n) const
{
    const std::size_t length = n.v >= 1 && n.v <= lines.count() ? lines.text(n).size() : 0;
    if (whole || mode == SelectionMode::Line) return length;
    if (mode == SelectionMode::Column || n == end.line) return std::min(length, static_cast<std::size_t>(end.col.offset()));
    return length;
}

bool SearchRange::holds(const LineBuffer& lines, LineNo n, Match m) const
{
    if (whole) return true;
    if (n < begin.line || n > end.line) return false;
    if (begin == end) return false; // an empty selection holds nothing
    if (mode == SelectionMode::Line) return true;
    const std::size_t lo = low(n), hi = high(lines, n);
    if (m.offset < lo || m.offset + m.length > hi) return false;
    if (m.length > 0) return true;
    // An empty match.
    const std::size_t endOffset = static_cast<std::size_t>(end.col.offset());
    const bool onEndLine = mode == SelectionMode::Column || n == end.line;
    if (!onEndLine || m.offset < endOffset) return true;
    // At the range's end: only at the end of a line the range reaches the
    // end of, with a character of it inside.
    const std::size_t length = lines.text(n).size();
    return mode == SelectionMode::Normal && m.offset == length && endOffset >= length && endOffset > lo;
}

namespace {

// Where `p` goes when `replaced` bytes at (line, offset) become `text`, for a
// p at or after the replaced bytes' end.
Pos Moved(Pos p, LineNo line, std::size_t offset, std::size_t replaced, std::string_view text)
{
    const auto breaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (p.line != line) return Pos(p.line + breaks, p.col);
    const std::size_t lastPiece = breaks == 0 ? text.size() : text.size() - text.rfind('\n') - 1;
    const std::size_t tail = static_cast<std::size_t>(p.col.offset()) - (offset + replaced);
    const std::size_t col = (breaks == 0 ? offset : 0) + lastPiece + tail;
    return Pos(line + breaks, ColNo::fromOffset(static_cast<int>(col)));
}

} // namespace

SearchRange AfterReplacement(SearchRange range, LineNo line, std::size_t offset, std::size_t replaced,
                             std::string_view text)
{
    if (range.whole) return range;
    // Whole lines and rectangles take all of their last line: a
    // replacement anywhere on it comes before the range's end.
    const bool after = range.end.line > line ||
                       (range.end.line == line && (range.mode != SelectionMode::Normal ||
                                                   static_cast<std::size_t>(range.end.col.offset()) >= offset + replaced));
    if (!after) return range;
    if (range.mode == SelectionMode::Normal) {
        range.end = Moved(range.end, line, offset, replaced, text);
    } else {
        // Whole lines, or a rectangle: only the lines move.
        const auto breaks = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        range.end.line = range.end.line + breaks;
    }
    return range;
}

SearchRange AfterRun(SearchRange range, const ReplaceRunData& run)
{
    if (range.whole) return range;
    // From the last replacement to the first, so that each one's place is
    // still that of the text before the run.
    std::vector<std::string_view> texts;
    texts.reserve(run.size());
    RunTexts::Reader reader(run.newTexts);
    for (std::size_t i = 0; i < run.size(); ++i) texts.push_back(reader.next());
    for (std::size_t i = run.size(); i-- > 0;)
        range = AfterReplacement(range, run.lines[i], static_cast<std::size_t>(run.cols[i].offset()),
                                 run.oldTexts.length(i), texts[i]);
    return range;
}

} // namespace scrivelle::search

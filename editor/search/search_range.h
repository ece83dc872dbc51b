// Where a search keeps to: the whole script, or a selection taken when the
// search was set to keep to it ("In selection"), in that selection's mode.
// The selection itself moves as Find selects each match, so the range is
// kept apart from it, and follows the replacements made inside it.
#pragma once

#include "core/coords.h"
#include "core/editor_state.h"
#include "core/line_buffer.h"
#include "core/replace_run.h"
#include "core/selection_mode.h"
#include "search/matcher.h"

#include <cstddef>
#include <string_view>

namespace scrivelle::search {

struct SearchRange {
    bool whole = true;
    // Not whole: the selection's ends (selectionBegin, selectionEnd) and mode.
    Pos begin{LineNo(1), ColNo(1)};
    Pos end{LineNo(1), ColNo(1)};
    SelectionMode mode = SelectionMode::Normal;

    static SearchRange Whole() { return {}; }
    // The selection of `s`; an empty one holds nothing.
    static SearchRange OfSelection(const EditorState& s);
    // The selection when it spans more than one line, else the whole script:
    // what Replace All keeps to when nothing else says.
    static SearchRange Default(const EditorState& s);

    // The first and last line that can hold a match of the range.
    LineNo firstLine() const { return whole ? LineNo(1) : begin.line; }
    LineNo lastLine(const LineBuffer& lines) const;
    // Where the range starts and ends on line n (0-based offsets; `high` is
    // at most the line's length). Lines outside it give low > high.
    std::size_t low(LineNo n) const;
    std::size_t high(const LineBuffer& lines, LineNo n) const;

    // Whether a match of line n lies inside: it begins at or after the
    // range's start on the line and ends at or before its end there. An
    // empty match lies inside only before the range's end, so that a range
    // ending at column 1 of a line takes nothing of that line; it also lies
    // inside at the very end of a line that the range reaches the end of.
    bool holds(const LineBuffer& lines, LineNo n, Match m) const;
    bool operator==(const SearchRange&) const = default;
};

// The range after `replaced` bytes at (line, offset) became `text` (which
// may hold line breaks, LF): its end moves with the text after it. A column
// range keeps its columns.
SearchRange AfterReplacement(SearchRange range, LineNo line, std::size_t offset, std::size_t replaced,
                             std::string_view text);
// The same for every replacement of a run (all of them inside the range).
SearchRange AfterRun(SearchRange range, const ReplaceRunData& run);

} // namespace scrivelle::search

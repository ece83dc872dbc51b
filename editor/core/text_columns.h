// Where characters are drawn: a tab takes the room up to the next multiple of
// the tab width, every other byte one column. Positions beyond a line's end
// take one column each, as if the line went on with blanks.
//
// Display columns (DisplayCol) count drawn cells from 1; character columns
// (ColNo) count the bytes of the line from 1.
#pragma once

#include "coords.h"

#include <string_view>

namespace scrivelle {

inline constexpr int kTabWidth = 8;

// The 0-based cell just after a character drawn from 0-based cell `cell`: a
// tab reaches the next tab stop, any other byte takes one cell.
inline constexpr int CellAfter(char c, int cell) { return c == '\t' ? (cell / kTabWidth + 1) * kTabWidth : cell + 1; }

// The display column at which the character at `col` starts.
inline DisplayCol DisplayColumn(std::string_view line, ColNo col)
{
    const int inLine = col.offset() < static_cast<int>(line.size()) ? col.offset() : static_cast<int>(line.size());
    int d = 0; // cells before the character, 0-based
    for (int i = 0; i < inLine; ++i) d = CellAfter(line[i], d);
    return DisplayCol::fromOffset(d + (col.offset() - inLine));
}

// The character column whose left edge lies nearest to the left edge of
// `display`. Used for clicks, where `display` is the cell boundary nearest
// the mouse.
inline ColNo ColumnAtDisplay(std::string_view line, DisplayCol display)
{
    const int want = display.offset(); // 0-based cell
    int d = 0;                         // 0-based cell where character i starts
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        if (d >= want) return ColNo::fromOffset(i);
        const int next = CellAfter(line[i], d);
        if (next > want) {
            // `display` falls inside a tab: take the nearer edge.
            return want - d <= next - want ? ColNo::fromOffset(i) : ColNo::fromOffset(i + 1);
        }
        d = next;
    }
    return ColNo::fromOffset(static_cast<int>(line.size()) + (want - d));
}

} // namespace scrivelle

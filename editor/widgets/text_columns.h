// Where characters are drawn: a tab takes the room up to the next multiple of
// the tab width, every other byte one column. Positions beyond a line's end
// take one column each, as if the line went on with blanks.
//
// "Display columns" count drawn cells from 1; "character columns" (ColNo) count
// the bytes of the line from 1.
#pragma once

#include "core/coords.h"

#include <string_view>

namespace scrivelle {

inline constexpr int kTabWidth = 8;

// The display column at which the character at `col` starts.
inline int DisplayColumn(std::string_view line, ColNo col)
{
    const int inLine = col.v - 1 < static_cast<int>(line.size()) ? col.v - 1 : static_cast<int>(line.size());
    int d = 0; // cells before the character, 0-based
    for (int i = 0; i < inLine; ++i) d = line[i] == '\t' ? (d / kTabWidth + 1) * kTabWidth : d + 1;
    return d + 1 + (col.v - 1 - inLine);
}

// The character column whose left edge lies nearest to the left edge of
// display column `display` (1-based). Used for clicks, where `display` is
// the cell boundary nearest the mouse.
inline ColNo ColumnAtDisplay(std::string_view line, int display)
{
    int d = 0; // 0-based cell where character i starts
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        if (d + 1 >= display) return ColNo(i + 1);
        const int next = line[i] == '\t' ? (d / kTabWidth + 1) * kTabWidth : d + 1;
        if (next + 1 > display) {
            // `display` falls inside a tab: take the nearer edge.
            return (display - 1 - d <= next - (display - 1)) ? ColNo(i + 1) : ColNo(i + 2);
        }
        d = next;
    }
    return ColNo(static_cast<int>(line.size()) + 1 + (display - 1 - d));
}

} // namespace scrivelle

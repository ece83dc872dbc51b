// Where a completion popup opens and how large it is: placed at the bottom
// left of the caret's character cell and kept on the desktop, with a height
// of whole rows under the title strip inside a sizing frame.
#pragma once

namespace scrivelle {

struct PopupMetrics {
    int rowHeight = 13;     // the text height of the entries' font
    int titleHeight = 17;   // the title font's text height plus 4; 0 without a title
    int frame = 4;          // thickness of the sizing frame
    int scrollBarWidth = 16;
};

struct PopupRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PopupRect&) const = default;
};

// The outer height of a popup showing `rows` rows.
int PopupHeight(const PopupMetrics& m, int rows);
// The narrowest a popup may be made: its scroll bar inside the frame.
int PopupMinimumWidth(const PopupMetrics& m);
// The whole rows that fit into an outer height, at least 1.
int RowsForHeight(const PopupMetrics& m, int height);

// The popup for the point (x, y), the bottom of the caret's line under the
// left edge of its cell, on a desktop of the given size measured from 0. A
// popup that would leave the desktop on the right moves left to 5 pixels
// short of its edge; one that would leave it at the bottom opens above the
// caret's line, its bottom edge 2 pixels above the line's top. Neither goes
// below 0.
PopupRect PlacePopup(int x, int y, int lineHeight, int width, int rows, const PopupMetrics& m, int desktopWidth,
                     int desktopHeight);

// The edges that a drag of the sizing frame moves.
enum PopupEdge : unsigned { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

// The popup while the user drags `edges` of the frame by (dx, dy) from
// `start`: the height snaps down to whole rows (at least one) and the width
// stays at least the minimum; the edges that are not dragged stay put.
PopupRect ResizePopup(const PopupRect& start, unsigned edges, int dx, int dy, const PopupMetrics& m);

} // namespace scrivelle

/*
 * Works out popup rectangles from plain numbers, keeping no state. PopupHeight turns rows into an
 * outer height and RowsForHeight turns a height back into rows, dropping any part row. ResizePopup
 * runs a dragged height through both, so it snaps.
 */
#include "completion_placement.h"

#include <algorithm>

namespace scrivelle {

int PopupHeight(const PopupMetrics& m, int rows)
{
    return rows * m.rowHeight + m.titleHeight + 2 * m.frame;
}

int PopupMinimumWidth(const PopupMetrics& m)
{
    return m.scrollBarWidth + 2 * m.frame;
}

int RowsForHeight(const PopupMetrics& m, int height)
{
    const int inside = height - m.titleHeight - 2 * m.frame;
    return std::max(1, inside / std::max(1, m.rowHeight));
}

PopupRect PlacePopup(int x, int y, int lineHeight, int width, int rows, const PopupMetrics& m, int desktopWidth,
                     int desktopHeight)
{
    PopupRect r{x, y, width, PopupHeight(m, rows)};
    if (x + r.width > desktopWidth) r.left = std::max(0, desktopWidth - r.width - 5);
    if (y + r.height > desktopHeight) r.top = std::max(0, y - r.height - lineHeight - 2);
    return r;
}

PopupRect ResizePopup(const PopupRect& start, unsigned edges, int dx, int dy, const PopupMetrics& m)
{
    PopupRect r = start;
    int width = start.width;
    if (edges & EdgeRight) width += dx;
    if (edges & EdgeLeft) width -= dx;
    r.width = std::max(width, PopupMinimumWidth(m));
    // Taken from the limited width, so the right edge stays put when the minimum stops the drag.
    if (edges & EdgeLeft) r.left = start.left + start.width - r.width;

    if (edges & (EdgeTop | EdgeBottom)) {
        const int proposed = start.height + ((edges & EdgeBottom) ? dy : -dy);
        // With the default metrics a proposed 100 holds 75 / 13 = 5 rows, which gives 5 * 13 + 25
        // = 90.
        r.height = PopupHeight(m, RowsForHeight(m, proposed));
        if (edges & EdgeTop) r.top = start.top + start.height - r.height;
    }
    return r;
}

} // namespace scrivelle

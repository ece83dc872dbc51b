// The marks of the bookmarks 0 to 9 in the gutter: a small tab with the
// bookmark's digit.
#pragma once

#include <QPixmap>

class QPainter;

namespace scrivelle {

// Draws the mark of bookmark `digit` with its top-left corner at (x, y), no
// higher than `height`.
void DrawBookmarkGlyph(QPainter& painter, int x, int y, int height, int digit);

// The width that one mark takes.
int BookmarkGlyphWidth(int height);

} // namespace scrivelle

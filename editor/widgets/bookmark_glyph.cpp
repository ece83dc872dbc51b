/*
 * Renders the numbered bookmark ribbons as pixmaps and paints them from a cache. Drawing looks up
 * the digit's pixmap and renders it on first use; the cache serves one height at a time.
 */
#include "widgets/bookmark_glyph.h"

#include "widgets/interface_font.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace scrivelle {

namespace {

QPixmap makeGlyph(int height, int digit)
{
    // Two pixels less than the line, so one stays free above and below. A height of 18 gives a
    // ribbon 16 high and 12 wide.
    const int h = std::max(8, height - 2);
    const int w = BookmarkGlyphWidth(height);
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // A ribbon: a rounded body with a notch at the bottom.
    QPainterPath ribbon;
    const qreal r = 1.5;
    ribbon.moveTo(r, 0.5);
    ribbon.lineTo(w - 0.5 - r, 0.5);
    ribbon.quadTo(w - 0.5, 0.5, w - 0.5, 0.5 + r);
    ribbon.lineTo(w - 0.5, h - 0.5);
    ribbon.lineTo(w / 2.0, h - 3.5);
    ribbon.lineTo(0.5, h - 0.5);
    ribbon.lineTo(0.5, 0.5 + r);
    ribbon.quadTo(0.5, 0.5, 0.5 + r, 0.5);
    p.setPen(QColor(0x1F, 0x3F, 0x8F));
    p.setBrush(QColor(0x3A, 0x6F, 0xD8));
    p.drawPath(ribbon);

    QFont f(InterfaceFontFamily());
    f.setPixelSize(std::max(6, h - 5));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The box stops 3 pixels short, which keeps the digit clear of the notch.
    p.drawText(QRect(0, 0, w, h - 3), Qt::AlignCenter, QString::number(digit));
    return pm;
}

} // namespace

int BookmarkGlyphWidth(int height) { return std::max(7, (height * 2) / 3); }

void DrawBookmarkGlyph(QPainter& painter, int x, int y, int height, int digit)
{
    static std::array<QPixmap, 10> cache;
    static int cachedHeight = -1;
    if (cachedHeight != height) {
        for (auto& pm : cache) pm = QPixmap();
        cachedHeight = height;
    }
    // The digit is the index, so it must be 0 to 9.
    QPixmap& pm = cache[static_cast<std::size_t>(digit)];
    if (pm.isNull()) pm = makeGlyph(height, digit);
    painter.drawPixmap(x, y + 1, pm);
}

} // namespace scrivelle

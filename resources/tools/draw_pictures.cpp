// Draws the program's pictures: the button and menu glyphs, the program icon
// and the about picture. The PNGs it writes are kept in resources/; run it
// again after changing a drawing:
//
//     cmake --build BUILD --target scrivelle-draw-pictures
//     scrivelle-draw-pictures resources     (from the repository's top)
//
// Every picture is stored without an alpha channel: the program icon with a
// palette of 16 colours, the others at 24 bits a pixel. The glyphs are drawn smooth on a transparent canvas and then flattened onto a
// light grey, with the pixels that stayed (nearly) empty set to the key
// colour: the program shows the colour of a glyph's bottom-left pixel as
// transparent.
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <climits>
#include <cstdio>
#include <functional>

namespace {

constexpr QRgb kKey = qRgb(255, 0, 255);      // shown as transparent
constexpr QRgb kFlatten = qRgb(240, 240, 240); // the menus' background

const QColor kOutline(60, 60, 60);
const QColor kBlue(40, 96, 200);
const QColor kDarkBlue(20, 52, 130);
const QColor kGreen(40, 160, 60);
const QColor kDarkGreen(20, 100, 30);
const QColor kRed(210, 40, 40);
const QColor kYellow(245, 200, 60);
const QColor kPaper(255, 255, 255);

// Round caps reach half the pen's width past a line's end points, so strokes need that much room
// inside the canvas.
QPen Pen(const QColor& c, qreal w)
{
    QPen p(c, w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

// Renders `draw` on a 16 by 16 canvas and flattens it as described above.
QImage MakeGlyph(const std::function<void(QPainter&)>& draw, int size = 16)
{
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The block ends the painter before the canvas is read, so that all drawing has reached
        // the pixels.
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    QImage out(size, size, QImage::Format_RGB888);
    // Straight alpha gives back the colour itself, which mix then weighs by alpha once.
    // Premultiplied values would be weighed twice and come out too dark.
    const QImage straight = canvas.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb c = straight.pixel(x, y);
            const int a = qAlpha(c);
            // Pixels below about 40 per cent coverage become the key colour, so a soft edge ends
            // in a hard cut instead of a pale fringe.
            if (a < 100) {
                out.setPixel(x, y, kKey);
                continue;
            }
            // Blends one channel over the flattening grey: 60 at alpha 200 gives (60 * 200 + 240 *
            // 55) / 255 = 98.
            auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a)) / 255; };
            QRgb flat = qRgb(mix(qRed(c), qRed(kFlatten)), mix(qGreen(c), qGreen(kFlatten)),
                             mix(qBlue(c), qBlue(kFlatten)));
            // A drawn pixel that happens to equal the key colour would be shown as transparent, so
            // it is moved one step away.
            if (flat == kKey) flat = qRgb(254, 0, 254);
            out.setPixel(x, y, flat);
        }
    }
    // The bottom-left pixel names the transparent colour, so it must be it.
    out.setPixel(0, size - 1, kKey);
    return out;
}

// Draws a sheet whose top right corner is cut off by `fold` and then lays the turned flap over the
// cut. With the blank page's rectangle and fold 4, the cut runs from (8.5, 1.5) to (12.5, 5.5).
void Page(QPainter& p, QRectF r, qreal fold)
{
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    p.setPen(Pen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawPath(page);
    // The flap's path stays open: the fill closes it along the diagonal, which the page's own
    // outline has already drawn.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(corner);
}

// Lines stand 2.5 apart, and every second one ends 2 units earlier, like ragged text. For a top of
// 1.5 and three lines they lie at 4.5, 7 and 9.5. Nothing checks the bottom edge, so the count
// must fit the rectangle.
void TextLines(QPainter& p, QRectF r, int count)
{
    p.setPen(Pen(QColor(120, 140, 180), 1));
    for (int i = 0; i < count; ++i) {
        const qreal y = r.top() + 3 + i * 2.5;
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2 - (i % 2) * 2, y));
    }
}

// Coordinates ending in .5 put a pen of width 1 exactly over one row or column of pixels, which
// keeps straight edges sharp despite the smoothing.
void BlankPage(QPainter& p) { Page(p, QRectF(3.5, 1.5, 9, 13), 4); }

void Pencil(QPainter& p)
{
    // The pencil is drawn lying along the x axis around the canvas centre, and the rotation stands
    // it up: the tip at (-7.5, 0) lands near (2.7, 13.3), at the bottom left. The transform is not
    // undone, since each glyph gets a painter of its own.
    p.translate(8, 8);
    p.rotate(-45);
    // Body, from the eraser on the right to the tip on the left.
    p.setPen(Pen(kOutline, 1));
    p.setBrush(QColor(230, 120, 140));
    p.drawRect(QRectF(4.5, -2, 3, 4));
    p.setBrush(QColor(180, 180, 190));
    p.drawRect(QRectF(3, -2, 1.5, 4));
    p.setBrush(kYellow);
    p.drawRect(QRectF(-4, -2, 7, 4));
    QPainterPath tip;
    tip.moveTo(-4, -2);
    tip.lineTo(-7.5, 0);
    tip.lineTo(-4, 2);
    tip.closeSubpath();
    p.setBrush(QColor(235, 205, 160));
    p.drawPath(tip);
    p.setBrush(kOutline);
    QPainterPath lead;
    // The lead ends in the same point as the wooden tip and follows its slope, so it looks like
    // the tip's dark end.
    lead.moveTo(-6.3, -0.7);
    lead.lineTo(-7.5, 0);
    lead.lineTo(-6.3, 0.7);
    lead.closeSubpath();
    p.drawPath(lead);
}

void Window(QPainter& p)
{
    p.setPen(Pen(kOutline, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    // Without a pen the bar fills exactly its rectangle. It starts at 2, where the outline centred
    // on 1.5 ends.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(2, 3, 12, 3));
    p.setBrush(kPaper);
    p.drawRect(QRectF(11, 3.8, 2, 1.4));
}

void Plus(QPainter& p)
{
    QPainterPath cross;
    cross.addRect(QRectF(6, 2, 4, 12));
    cross.addRect(QRectF(2, 6, 12, 4));
    // The two bars overlap in the middle. Winding fill counts the overlap as inside, where the
    // default rule would leave a hole, and simplified() merges the bars so that the pen draws no
    // lines across the centre.
    cross.setFillRule(Qt::WindingFill);
    cross = cross.simplified();
    p.setPen(Pen(kDarkGreen, 1));
    QLinearGradient g(0, 2, 0, 14);
    g.setColorAt(0, QColor(110, 210, 110));
    g.setColorAt(1, kGreen);
    p.setBrush(g);
    p.drawPath(cross);
}

void Question(QPainter& p)
{
    // The gradient's centre lies above and to the left of the circle's centre at (8, 8), which
    // makes the disc look lit from there. Past the radius of 9 the last colour simply continues.
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, QColor(110, 160, 240));
    g.setColorAt(1, kBlue);
    p.setPen(Pen(kDarkBlue, 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text independent of the screen's resolution.
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1.5, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void CheckMark(QPainter& p)
{
    QPainterPath tick;
    tick.moveTo(2, 8.5);
    tick.lineTo(6, 12.5);
    tick.lineTo(14, 3.5);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked twice: the lighter 2.2 stroke over the dark 4 stroke leaves a
    // border of 0.9 on each side.
    p.setPen(Pen(kDarkGreen, 4));
    p.drawPath(tick);
    p.setPen(Pen(QColor(70, 190, 70), 2.2));
    p.drawPath(tick);
}

void OpenFolder(QPainter& p)
{
    p.setPen(Pen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(220, 170, 50));
    QPainterPath back;
    back.moveTo(1.5, 4.5);
    back.lineTo(5, 4.5);
    back.lineTo(6, 5.5);
    back.lineTo(11.5, 5.5);
    back.lineTo(11.5, 14.5);
    back.lineTo(1.5, 14.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kYellow);
    // The front flap is painted over the back and shares its bottom left corner, so the back shows
    // only above and beside the slanted edge.
    QPainterPath front;
    front.moveTo(3.5, 8.5);
    front.lineTo(14.5, 8.5);
    front.lineTo(12, 14.5);
    front.lineTo(1.5, 14.5);
    front.closeSubpath();
    p.drawPath(front);
    // The arrow, out of the folder and up.
    p.setPen(Pen(kDarkGreen, 1));
    p.setBrush(kGreen);
    QPainterPath arrow;
    // The arrow is symmetrical about x = 12, with a head from 8.5 to 15.5 and a shaft from 10.7 to
    // 13.3. It is painted last because the shaft overlaps the folder's back.
    arrow.moveTo(12, 0.5);
    arrow.lineTo(15.5, 4);
    arrow.lineTo(13.3, 4);
    arrow.lineTo(13.3, 7);
    arrow.lineTo(10.7, 7);
    arrow.lineTo(10.7, 4);
    arrow.lineTo(8.5, 4);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void Floppy(QPainter& p)
{
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(13, 1.5);
    disk.lineTo(14.5, 3);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.setPen(Pen(kDarkBlue, 1));
    p.setBrush(kBlue);
    p.drawPath(disk);
    // From here on the parts are stacked without a pen, so each rectangle keeps its exact size;
    // the order matters, as the dark slot lies on the shutter.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 205, 215)); // the shutter
    p.drawRect(QRectF(4, 2, 7, 4.5));
    p.setBrush(kDarkBlue);
    p.drawRect(QRectF(8.5, 2.7, 1.6, 3));
    p.setBrush(kPaper); // the label
    p.drawRect(QRectF(3.5, 8.5, 9, 5.5));
    p.setPen(Pen(QColor(150, 160, 190), 0.8));
    p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    p.drawLine(QPointF(5, 12.3), QPointF(10, 12.3));
}

void Power(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // The whole symbol is drawn in the wide dark pen before the red one, so the red strokes keep a
    // dark rim of 0.8.
    for (const auto& [color, width] : {std::pair{QColor(130, 20, 20), 3.6}, std::pair{kRed, 2.0}}) {
        p.setPen(Pen(color, width));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 125 and sweeping 290 ends at 55, which leaves a gap of 70 degrees at the top
        // for the bar.
        p.drawArc(QRectF(2.5, 3, 11, 11), 125 * 16, 290 * 16);
        p.drawLine(QPointF(8, 1.8), QPointF(8, 7.5));
    }
}

// A blue arrow bending round to the left (turning back); `mirror` for the
// one turning forward.
void TurnArrow(QPainter& p, bool mirror)
{
    if (mirror) {
        // Together the two calls map x to 16 - x, so the arrow's point at 0.8 moves to 15.2. In
        // the other order the drawing would land left of the canvas.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(5, 6);
    bend.cubicTo(QPointF(11, 6), QPointF(14, 8), QPointF(13.5, 11));
    bend.cubicTo(QPointF(13, 13), QPointF(11, 14), QPointF(9, 14));
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(kDarkBlue, 3.8));
    p.drawPath(bend);
    p.setPen(Pen(QColor(80, 140, 230), 2));
    p.drawPath(bend);
    // The head comes after the bend and covers its rounded start at (5, 6).
    QPainterPath head;
    head.moveTo(0.8, 6);
    head.lineTo(6.5, 1.2);
    head.lineTo(6.5, 10.8);
    head.closeSubpath();
    p.setPen(Pen(kDarkBlue, 1));
    p.setBrush(QColor(80, 140, 230));
    p.drawPath(head);
}

void Undo(QPainter& p) { TurnArrow(p, false); }
void Redo(QPainter& p) { TurnArrow(p, true); }

void Scissors(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    // The blades cross above the rings.
    p.setPen(Pen(QColor(90, 90, 100), 1.6));
    p.drawLine(QPointF(5.5, 9.5), QPointF(11, 0.8));
    p.drawLine(QPointF(10.5, 9.5), QPointF(5, 0.8));
    // The thin light lines follow after both dark ones, so no dark edge cuts across a blade where
    // they cross.
    p.setPen(Pen(QColor(170, 175, 185), 0.8));
    p.drawLine(QPointF(5.5, 9.5), QPointF(11, 0.8));
    p.drawLine(QPointF(10.5, 9.5), QPointF(5, 0.8));
    p.setPen(Pen(kRed, 1.8));
    p.drawEllipse(QRectF(1.5, 9.5, 5, 5));
    p.drawEllipse(QRectF(9.5, 9.5, 5, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    // The pivot covers the crossing of the blades, at x = 8 and y about 5.5.
    p.drawEllipse(QRectF(7.2, 5.1, 1.6, 1.6));
}

void Copy(QPainter& p)
{
    Page(p, QRectF(1.5, 1.5, 8, 10), 3);
    TextLines(p, QRectF(1.5, 1.5, 7, 10), 3);
    // The second page is painted over the first and hides its lower right part. The text
    // rectangles are one unit narrower than their pages, which keeps the lines clear of the right
    // edge.
    Page(p, QRectF(6.5, 4.5, 8, 10), 3);
    TextLines(p, QRectF(6.5, 4.5, 7, 10), 3);
}

void Paste(QPainter& p)
{
    p.setPen(Pen(QColor(110, 70, 30), 1));
    p.setBrush(QColor(180, 125, 60));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1.2, 1.2);
    p.setBrush(QColor(190, 190, 200));
    p.drawRoundedRect(QRectF(4, 1, 5, 3), 0.8, 0.8);
    // The sheet is drawn after the board and its clip, so it lies on top and sticks out at the
    // right.
    Page(p, QRectF(6.5, 5.5, 8, 9.5), 3);
    TextLines(p, QRectF(6.5, 5.5, 7, 9.5), 3);
}

// The program icon: a blue tile with a quill over a pair of braces, in the
// sixteen colours of the classic Windows palette. It is drawn without
// smoothing and every pixel is then set to the nearest palette colour, so the
// file holds a 16-colour palette and nothing else.
QImage ProgramIcon()
{
    // The drawing below picks its colours by position in this table, and the same order becomes
    // the file's palette. Moving an entry therefore changes the picture.
    static const QRgb kPalette[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    QImage img(32, 32, QImage::Format_RGB32);
    // Index 7, the light grey, stays visible in the corners outside the rounded tile.
    img.fill(kPalette[7]);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kPalette[4]));
        p.drawRoundedRect(QRectF(0, 0, 32, 32), 5, 5);
        p.setBrush(QColor(kPalette[12]));
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(19);
        f.setBold(true);
        // Smoothed letters would have in-between shades at their edges, which the search below
        // would turn into stray palette colours.
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.setPen(QColor(kPalette[11]));
        p.drawText(QRectF(0, 1, 32, 30), Qt::AlignCenter, QStringLiteral("{ }"));
        // The quill, from bottom left to top right.
        QPainterPath feather;
        feather.moveTo(7, 27);
        feather.cubicTo(QPointF(12, 16), QPointF(19, 8), QPointF(28, 3));
        feather.cubicTo(QPointF(26, 12), QPointF(19, 20), QPointF(10, 24));
        feather.closeSubpath();
        p.setBrush(QColor(kPalette[15]));
        p.setPen(QPen(QColor(kPalette[8]), 1));
        p.drawPath(feather);
        p.setPen(QPen(QColor(kPalette[0]), 1));
        p.drawLine(QPointF(6, 28), QPointF(22, 11));
    }
    QImage out(32, 32, QImage::Format_Indexed8);
    // The colour table must exist before the pixels are set, because setPixel refuses an index
    // outside it.
    out.setColorCount(16);
    for (int i = 0; i < 16; ++i) out.setColor(i, kPalette[i]);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb c = img.pixel(x, y);
            int best = 0;
            int bestDistance = INT_MAX;
            for (int i = 0; i < 16; ++i) {
                const int dr = qRed(c) - qRed(kPalette[i]);
                const int dg = qGreen(c) - qGreen(kPalette[i]);
                const int db = qBlue(c) - qBlue(kPalette[i]);
                // The squared distance is enough for comparing and stays within 3 * 255 * 255 =
                // 195075. A grey of 240 is 675 away from white and 6912 from the light grey, so it
                // becomes white. On a tie the lower index stays.
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            // In an indexed image setPixel takes the palette index, not a colour.
            out.setPixel(x, y, static_cast<uint>(best));
        }
    }
    return out;
}

// Our badge: a shield with a pair of braces and a quill on it.
void Badge(QPainter& p, QPointF centre, qreal height)
{
    // The caller goes on using the painter, so save and restore keep the moved origin, the scale,
    // the font and the pens from leaking out.
    p.save();
    p.translate(centre);
    // The badge is designed 100 units high around the origin. A height of 82 scales it by 0.82,
    // which also thins the border pen from 5 to 4.1 pixels.
    p.scale(height / 100.0, height / 100.0);
    QPainterPath shield;
    shield.moveTo(0, -50);
    shield.cubicTo(QPointF(18, -40), QPointF(32, -40), QPointF(42, -42));
    shield.cubicTo(QPointF(44, 0), QPointF(30, 32), QPointF(0, 50));
    shield.cubicTo(QPointF(-30, 32), QPointF(-44, 0), QPointF(-42, -42));
    shield.cubicTo(QPointF(-32, -40), QPointF(-18, -40), QPointF(0, -50));
    QLinearGradient g(-40, -50, 40, 50);
    g.setColorAt(0, QColor(60, 110, 210));
    g.setColorAt(1, QColor(20, 40, 110));
    p.setPen(QPen(QColor(230, 170, 40), 5));
    p.setBrush(g);
    p.drawPath(shield);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(58);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 205, 70));
    p.drawText(QRectF(-45, -42, 90, 80), Qt::AlignCenter, QStringLiteral("{ }"));
    QPainterPath feather;
    feather.moveTo(-22, 32);
    feather.cubicTo(QPointF(-8, 8), QPointF(10, -14), QPointF(30, -32));
    feather.cubicTo(QPointF(26, -8), QPointF(8, 14), QPointF(-16, 26));
    feather.closeSubpath();
    p.setPen(QPen(QColor(160, 170, 200), 1.5));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(feather);
    p.setPen(QPen(QColor(100, 110, 140), 2));
    p.drawLine(QPointF(-25, 36), QPointF(16, -14));
    p.restore();
}

QImage AboutPicture()
{
    QImage img(263, 277, QImage::Format_RGB888);
    // A new QImage has undefined pixels, so the background is filled before anything is drawn.
    img.fill(QColor(240, 240, 240));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Faded GML behind everything.
    static const char* const kCode[] = {
        "// move towards the player",
        "var dx, dy;",
        "dx = obj_player.x - x;",
        "dy = obj_player.y - y;",
        "if (point_distance(x, y, obj_player.x,",
        "    obj_player.y) < 200) {",
        "    direction = point_direction(x, y,",
        "        obj_player.x, obj_player.y);",
        "    speed = 3;",
        "} else {",
        "    speed = 0;",
        "}",
        "with (obj_coin) {",
        "    image_angle += 4;",
        "    if (place_meeting(x, y, other))",
        "        instance_destroy();",
        "}",
        "repeat (3) {",
        "    instance_create(x, y, obj_spark);",
        "}",
        "/* draw the score */",
        "draw_set_color(c_white);",
        "draw_text(16, 16, \"Score: \" + string(score));",
        "global.level += 1;",
        "room_goto_next();",
    };
    QFont code(QStringLiteral("DejaVu Sans Mono"));
    code.setPixelSize(9);
    p.setFont(code);
    p.setPen(QColor(218, 221, 228));
    // This is the baseline of the first line. The 25 lines stand 11 pixels apart, so the last is
    // at 10 + 24 * 11 = 274, just inside the height of 277.
    int y = 10;
    for (const char* line : kCode) {
        p.drawText(QPointF(6, y), QString::fromLatin1(line));
        y += 11;
    }

    Badge(p, QPointF(131, 52), 82);

    // The name, a colour a letter.
    const QString name = QStringLiteral("Scrivelle");
    // The letters index this table directly, so it needs at least as many colours as the name has
    // letters: nine for nine.
    static const QColor kLetters[] = {
        QColor(220, 50, 50), QColor(235, 130, 20), QColor(215, 170, 0),  QColor(40, 160, 60), QColor(20, 150, 170),
        QColor(40, 90, 210), QColor(120, 60, 200), QColor(200, 50, 150), QColor(220, 50, 50),
    };
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(38);
    title.setBold(true);
    const QFontMetrics tm(title);
    // Half the space left over goes before the name: a width of 200 would start it at 31.
    qreal x = (262 - tm.horizontalAdvance(name)) / 2.0;
    for (int i = 0; i < name.size(); ++i) {
        QPainterPath letter;
        // As a path, a letter can have an outline and a fill of different colours. The y value 136
        // is the baseline, not the top.
        letter.addText(QPointF(x, 136), title, name.mid(i, 1));
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(kLetters[i]);
        p.drawPath(letter);
        x += tm.horizontalAdvance(name.at(i));
    }

    // Centres one line of text in the 262 pixel width, with `top` as its upper edge. The callers
    // place the lines themselves, so a larger size needs a later top for what follows.
    auto line = [&](int top, int pixels, bool bold, const QColor& colour, const QString& text) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(pixels);
        f.setBold(bold);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRectF(0, top, 262, pixels + 6), Qt::AlignHCenter | Qt::AlignTop, text);
    };
    const QColor ink(30, 30, 40);
    line(146, 13, true, ink, QStringLiteral("Version 1.0"));
    line(170, 11, false, ink, QStringLiteral("Please report any errors you find,"));
    line(184, 11, false, ink, QStringLiteral("so that they can be put right."));
    line(208, 12, true, QColor(40, 90, 210), QStringLiteral("Contact"));
    line(224, 11, false, ink, QStringLiteral("Errors are reported on the"));
    line(238, 11, false, ink, QStringLiteral("Scrivelle project's issue tracker."));
    line(258, 10, false, QColor(90, 90, 100), QStringLiteral("Click the left mouse button to close this window"));
    return img;
}

bool Save(const QImage& image, const QString& path)
{
    // The format is named, so it doesn't depend on the file's extension.
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QGuiApplication is constructed, so the variable must be
    // set before that. Offscreen lets the tool run without a display, and a platform already
    // chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The count is checked after the application exists because Qt takes its own options out of
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    if (!dir.mkpath(QStringLiteral("icons"))) return 1;

    const std::pair<const char*, void (*)(QPainter&)> glyphs[] = {
        {"blank_page", BlankPage}, {"pencil", Pencil}, {"window", Window},     {"plus", Plus},
        {"question", Question},    {"check", CheckMark}, {"open_folder", OpenFolder}, {"floppy", Floppy},
        {"power", Power},          {"undo", Undo},       {"redo", Redo},             {"scissors", Scissors},
        {"copy", Copy},            {"paste", Paste},
    };
    // The results are joined with &= rather than &&, so a failed picture doesn't stop the others
    // from being written; it still makes the exit status 1.
    bool ok = true;
    for (const auto& [name, draw] : glyphs)
        ok &= Save(MakeGlyph(draw), dir.filePath(QStringLiteral("icons/%1.png").arg(QLatin1String(name))));
    ok &= Save(ProgramIcon(), dir.filePath(QStringLiteral("program.png")));
    ok &= Save(AboutPicture(), dir.filePath(QStringLiteral("about.png")));
    return ok ? 0 : 1;
}

// Painting the editor: the gutter with line numbers and bookmarks, the
// visible part of each visible line, the right edge and the caret.
#include "widgets/script_editor.h"

#include "core/caret_view.h"
#include "core/selected_columns.h"
#include "core/text_columns.h"
#include "widgets/bookmark_glyph.h"
#include "widgets/cp1252.h"
#include "widgets/hint_colours.h"

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace scrivelle {

namespace {

const QColor kRightEdgeColor(0xC0, 0xC0, 0xC0); // silver
constexpr DisplayCol kRightEdge{80}; // the line runs along its right edge

QColor toColor(const Rgb& c) { return QColor(c.red, c.green, c.blue); }

// Glyphs of one font style and colour, drawn in one go.
struct GlyphBatch {
    int style;
    QRgb color;
    // Runs in parallel with `positions`: entry n of one belongs to entry n of the other.
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// Finds the batch by a linear search, or adds one. The reference holds only until the next call,
// since adding a batch may move the others.
GlyphBatch& batchFor(std::vector<GlyphBatch>& batches, int style, QRgb color)
{
    for (GlyphBatch& b : batches)
        if (b.style == style && b.color == color) return b;
    batches.push_back({style, color, {}, {}});
    return batches.back();
}

} // namespace

// With the first column at the left and cells of 8 pixels, this is (81 - 1) * 8 = 640 pixels right
// of the text origin. Scrolling right moves it left, even to negative values.
int ScriptEditor::RightEdgeX() const
{
    return TextOrigin() + ((kRightEdge + 1) - state_.leftColumn) * CharWidth();
}

// The result may lie outside the viewport or under the gutter when the position is scrolled away;
// paintCaret tests for that.
QPoint ScriptEditor::CellTopLeft(Pos p) const
{
    const DisplayCol d = DisplayColumnAt(state_, p);
    return QPoint(TextOrigin() + (d - state_.leftColumn) * CharWidth(), (p.line.v - state_.topLine.v) * LineHeight());
}

// Repaints only the rows that the event's rectangle touches, then lays the right edge, the caret
// and the drop mark over them in that order.
void ScriptEditor::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    const QRect r = e->rect();
    const int lh = LineHeight();
    const int firstRow = std::max(0, r.top() / lh);
    const int lastRow = r.bottom() / lh;
    for (int row = firstRow; row <= lastRow; ++row) {
        const LineNo line(state_.topLine.v + row);
        if (r.left() < gutterWidth_) paintGutter(p, row, line);
        if (r.right() >= gutterWidth_) paintText(p, row, line);
    }
    // Each row leaves its own clip rectangle set; without this the edge line would show only in
    // the last row painted.
    p.setClipping(false);

    const int edge = RightEdgeX();
    // Scrolled past the text origin, the line would run through the gutter, so it is left out.
    if (edge >= TextOrigin() && edge < viewport()->width()) {
        p.setPen(kRightEdgeColor);
        p.drawLine(edge, r.top(), edge, r.bottom());
    }
    paintCaret(p);
    if (draggingText_ && dropPos_) {
        const QPoint at = CellTopLeft(*dropPos_);
        QPen pen(palette().color(QPalette::Active, QPalette::Text), 1, Qt::DotLine);
        p.setPen(pen);
        p.drawLine(at.x(), at.y(), at.x(), at.y() + lh - 1);
        // A second dotted line beside the first makes the mark two pixels wide.
        p.drawLine(at.x() + 1, at.y(), at.x() + 1, at.y() + lh - 1);
    }
}

void ScriptEditor::paintGutter(QPainter& p, int row, LineNo line)
{
    const int lh = LineHeight();
    const int y = row * lh;
    p.setClipRect(QRect(0, y, gutterWidth_, lh));
    p.fillRect(QRect(0, y, gutterWidth_, lh), palette().color(QPalette::Active, QPalette::Button));
    // The separator, in the window colour, two pixels left of the edge.
    p.fillRect(QRect(gutterWidth_ - 2, y, 1, lh), palette().color(QPalette::Active, QPalette::Base));
    if (line.v > state_.lines().count() && !(line.v == 1)) return;

    // The number ends RightOffset + 2 = 4 pixels left of the gutter's edge,
    // exactly, so that every number's last digit stands in the same place.
    // One of more digits than the gutter's four is written in full all the
    // same, in the gutter font, and runs past the gutter's left edge.
    const QString number = QString::number(line.v);
    p.setFont(gutterFont_);
    p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    const QFontMetrics gm(gutterFont_);
    const int right = gutterWidth_ - 4;
    // Centres the font in the row: a row 15 high with a font 13 high and an ascent of 10 puts the
    // baseline 1 + 10 = 11 below the row's top.
    const int baseline = y + (lh - gm.height()) / 2 + gm.ascent();
    p.drawText(QPointF(right - QFontMetricsF(gutterFont_).horizontalAdvance(number), baseline), number);

    int x = 0;
    // Goes up through the digits, so where marks overlap the higher digit lies on top.
    for (int digit = 0; digit < 10; ++digit) {
        const auto& mark = state_.doc.bookmarks[static_cast<std::size_t>(digit)];
        if (!mark || mark->line != line) continue;
        DrawBookmarkGlyph(p, x, y, lh, digit);
        x += BookmarkGlyphWidth(lh) / 2; // several marks on one line overlap
    }
}

// Fills backgrounds while walking the characters, but collects glyphs, placeholder boxes and
// strokes and draws them afterwards. Drawn at once, a glyph that reaches into the next cell would
// be cut by that cell's background.
void ScriptEditor::paintText(QPainter& p, int row, LineNo line)
{
    const int lh = LineHeight();
    const int cw = CharWidth();
    const int y = row * lh;
    const int right = viewport()->width();
    const QRect lineRect(gutterWidth_, y, std::max(0, right - gutterWidth_), lh);
    p.setClipRect(lineRect);

    const QPalette& pal = palette();
    const QColor base = pal.color(QPalette::Active, QPalette::Base);
    const QColor textColor = pal.color(QPalette::Active, QPalette::Text);
    const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightText = pal.color(QPalette::Active, QPalette::HighlightedText);
    // Covers the whole row first, so that cells without a background of their own, and rows below
    // the text, show no old pixels.
    p.fillRect(lineRect, base);
    if (line.v > state_.lines().count()) return;

    const std::string_view text = state_.lines().text(line);
    const int len = static_cast<int>(text.size());
    const int leftCell = state_.leftColumn.offset();       // first visible cell, 0-based
    const int endCell = leftCell + state_.visibleColumns + 1; // one past the last, partly visible one
    const int origin = TextOrigin();
    const auto cellX = [&](int cell) { return origin + (cell - leftCell) * cw; };

    // Every character takes at least one cell, so none past endCell shows.
    const int maxChars = std::min(len, endCell);
    // The tokens go into a member list that is filled anew for each line.
    styler_->tokens(state_, line, maxChars, tokens_);
    const std::optional<SelectedSpan> selectedSpan = SelectedColumns(state_, line);
    const auto isSelected = [&](int col) { return selectedSpan && selectedSpan->contains(ColNo(col)); };

    // The bracket beside the caret and its partner, on this line: offsets
    // from and to, and whether in the error colour.
    struct BracketMark {
        int from, to;
        bool error;
    };
    BracketMark bracketMarks[2];
    int bracketCount = 0;
    if (brackets_) {
        // updateBrackets has already dropped the TooFar case, so anything but Partner here is a
        // bracket without one.
        const bool error = brackets_->found != gml::BracketPartner::Found::Partner;
        if (brackets_->bracket.line == line) {
            const int at = brackets_->bracket.col.offset();
            bracketMarks[bracketCount++] = {at, at + 1, error};
        }
        // The partner's position is read only when one was found. Both marks may be on this line,
        // which is why the array holds two.
        if (!error && brackets_->partner.line == line) {
            const int at = brackets_->partner.col.offset();
            bracketMarks[bracketCount++] = {at, at + brackets_->partnerLength, false};
        }
    }
    const auto bracketAt = [&](int i) -> const BracketMark* {
        for (int k = 0; k < bracketCount; ++k)
            if (i >= bracketMarks[k].from && i < bracketMarks[k].to) return &bracketMarks[k];
        return nullptr;
    };

    std::vector<GlyphBatch> batches;
    std::vector<std::pair<QRect, QColor>> placeholders;
    std::vector<std::tuple<int, int, QColor, bool>> strokes; // x0, x1, colour, strike-out (else underline)

    const Attribute plain{};
    std::size_t tok = 0;
    // The walk starts at the line's first character even when the view is scrolled, because a
    // tab's width depends on the cell it starts in.
    int cell = 0;
    int i = 0;
    for (; i < maxChars && cell < endCell; ++i) {
        const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        const int width = CellAfter(static_cast<char>(byte), cell) - cell;
        // Skips characters wholly left of the view. A tab over cells 2 to 7 with leftCell 4 is
        // still painted, from two cells left of the origin, and the clip trims it.
        if (cell + width > leftCell) {
            while (tok < tokens_.size() && tokens_[tok].start + tokens_[tok].length <= i) ++tok;
            // Tokens are passed in order along with `i`, so each is visited once. A character in a
            // gap between tokens, or past the last, gets the plain attribute.
            const Attribute* attr = tok < tokens_.size() && tokens_[tok].start <= i ? tokens_[tok].attribute : nullptr;
            const Attribute& a = attr ? *attr : plain;
            const FontStyle& style = a.style;
            // `i` counts from 0, columns from 1.
            const bool selected = isSelected(i + 1);
            const BracketMark* bracket = bracketCount ? bracketAt(i) : nullptr;
            const int x = cellX(cell);
            // One background per character: the selection hides a bracket's colour, which in turn
            // hides the token's own.
            if (selected) p.fillRect(QRect(x, y, width * cw, lh), highlight);
            else if (bracket)
                p.fillRect(QRect(x, y, width * cw, lh), bracket->error ? BracketErrorBackground() : BracketPartnerBackground());
            else if (a.background) p.fillRect(QRect(x, y, width * cw, lh), toColor(*a.background));

            // A bracket with a partner keeps its token's colour; only one in error changes its
            // glyph as well as its background.
            const QColor fg = selected                       ? highlightText
                              : bracket && bracket->error    ? HintErrorColour()
                              : a.foreground                 ? toColor(*a.foreground)
                                                             : textColor;
            // Blanks and tabs need no glyph, yet their background and their underline or
            // strike-out are still drawn.
            if (byte != ' ' && byte != '\t') {
                const int fontStyle = GlyphCache::styleIndex(style.bold, style.italic);
                const quint32 glyph = glyphs_.glyph(fontStyle, byte);
                if (glyph == 0) {
                    // The outline is one pixel wider and higher than its rectangle. In a cell of 8
                    // by 15 it covers 6 by 11 pixels, leaving one free at each side and two above
                    // and below.
                    placeholders.emplace_back(QRect(x + 1, y + 2, cw - 3, lh - 5), fg);
                } else {
                    GlyphBatch& batch = batchFor(batches, fontStyle, fg.rgba());
                    batch.glyphs.append(glyph);
                    // Each glyph is placed by its cell, not by the advance of the one before, with
                    // y on the baseline.
                    batch.positions.append(QPointF(x, y + glyphs_.ascent()));
                }
            }
            if (style.underline) strokes.emplace_back(x, x + width * cw, fg, false);
            if (style.strikeOut) strokes.emplace_back(x, x + width * cw, fg, true);
        }
        cell += width;
    }

    // Selected room beyond the line's end (the caret may stand there).
    if (selectedSpan && i == len && cell < endCell) {
        // Done only if the walk reached the line's end. With 5 characters in 5 cells and a
        // selection from column 3 up to 9, firstCol is 6, and cells 5 to 7 are filled, columns 6
        // to 8.
        const int firstCol = std::max(selectedSpan->from.v, len + 1);
        const int from = cell + (firstCol - (len + 1));
        // A span without an end runs to the edge of the view.
        const int to = !selectedSpan->to ? endCell : std::min(endCell, cell + (selectedSpan->to->v - (len + 1)));
        if (to > from) p.fillRect(QRect(cellX(from), y, (to - from) * cw, lh), highlight);
    }

    for (const GlyphBatch& b : batches) {
        QGlyphRun run;
        run.setRawFont(glyphs_.rawFont(b.style));
        run.setGlyphIndexes(b.glyphs);
        run.setPositions(b.positions);
        p.setPen(QColor::fromRgba(b.color));
        // The positions are already viewport coordinates, so the run itself is drawn at the
        // origin.
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    for (const auto& [rect, color] : placeholders) {
        p.setPen(color);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect);
    }
    for (const auto& [x0, x1, color, strike] : strokes) {
        // With an ascent of 12, a strike-out lies 8 pixels below the row's top and an underline
        // 13, just under the baseline.
        const int sy = strike ? y + glyphs_.ascent() * 2 / 3 : y + glyphs_.ascent() + 1;
        p.setPen(color);
        // The line includes its end point, so it stops at x1 - 1 and stays within the character's
        // cells.
        p.drawLine(x0, sy, x1 - 1, sy);
    }
}

void ScriptEditor::paintCaret(QPainter& p)
{
    if (!caretOn_ || !(hasFocus() || caretAlwaysShown_)) return;
    const int row = state_.caret.line.v - state_.topLine.v;
    // Row visibleLines is let through: it is the one that may be partly visible at the bottom.
    if (row < 0 || row > state_.visibleLines) return;
    const QPoint at = CellTopLeft(state_.caret);
    // A caret scrolled off to the left would otherwise be drawn over the gutter.
    if (at.x() < gutterWidth_) return;
    p.setClipRect(QRect(gutterWidth_, 0, viewport()->width() - gutterWidth_, viewport()->height()));
    if (state_.insertMode) {
        p.fillRect(QRect(at.x(), at.y(), 2, LineHeight()), palette().color(QPalette::Active, QPalette::Text));
    } else {
        // The difference with white inverts what is there, so the character under the block stays
        // readable: 0xC0 becomes 0x3F.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.fillRect(QRect(at.x(), at.y(), CharWidth(), LineHeight()), Qt::white);
        // The drop mark is drawn with the same painter afterwards and needs the normal mode back.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setClipping(false);
}

} // namespace scrivelle

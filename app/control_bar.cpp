/*
 * Lays out bands by position alone: a band's row is worked out from its y whenever it is needed,
 * and its grip from its x, so moving the widget is the whole update. A press on a grip records the
 * bands' places, each mouse move lays the bar out afresh from that record, and the release drops
 * it. A band that is shown goes through settle, called from the event filter that addBand
 * installs.
 */
#include "app/control_bar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace scrivelle {

ControlBar::ControlBar(QWidget* parent, int height) : QWidget(parent), height_(height)
{
    setFixedHeight(height);
    setMouseTracking(true); // the cursor changes over the grips
}

void ControlBar::addBand(QWidget* band, QPoint place)
{
    band->setParent(this);
    band->move(place);
    band->installEventFilter(this);
    bands_.push_back(band);
}

// A height of 54 gives (54 - 2) / 26 = 2 rows. A bar too low for one row still counts one, which
// keeps the clamp range in rowAt valid.
int ControlBar::rowCount() const { return std::max(1, (height_ - kFirstRowTop) / kRowHeight); }

int ControlBar::rowAt(int y) const { return std::clamp((y - kFirstRowTop) / kRowHeight, 0, rowCount() - 1); }

int ControlBar::rowOf(const QWidget* band) const { return rowAt(band->y()); }

QRect ControlBar::gripRect(const QWidget* band) const
{
    return {spanLeft(band), band->y(), kGripWidth, band->height()};
}

QSize ControlBar::sizeHint() const
{
    int width = 0;
    for (const QWidget* b : bands_) width = std::max(width, kGripWidth + b->width());
    return {width, height_};
}

QSize ControlBar::minimumSizeHint() const { return {0, height_}; }

QWidget* ControlBar::gripAt(QPoint p) const
{
    for (QWidget* b : bands_)
        if (b->isVisible() && gripRect(b).contains(p)) return b;
    return nullptr;
}

bool ControlBar::overlaps(const QWidget* a, const QWidget* b) const
{
    return rowOf(a) == rowOf(b) && spanLeft(a) < spanRight(b) && spanLeft(b) < spanRight(a);
}

int ControlBar::clampedLeft(const QWidget* band, int left) const
{
    // The grip's room wins over the right edge: a band wider than the bar starts at 11 and runs
    // out at the right.
    return std::max(kGripWidth, std::min(left, width() - band->width()));
}

void ControlBar::dragTo(int left, int row)
{
    // Start from the places at the press, so that bands pushed aside by an earlier move return
    // once the dragged one has gone past.
    for (const Place& p : before_)
        if (p.band != dragged_) p.band->move(p.at);
    dragged_->move(clampedLeft(dragged_, left), rowTop(row));
    for (QWidget* b : bands_) {
        if (b == dragged_ || !b->isVisible() || !overlaps(b, dragged_)) continue;
        if (row != startRow_)
            b->move(b->x(), rowTop(startRow_));
        else if (b->x() >= dragged_->x())
            b->move(clampedLeft(b, spanRight(dragged_) + kGripWidth), b->y());
        else
            b->move(clampedLeft(b, spanLeft(dragged_) - b->width()), b->y());
    }
}

void ControlBar::settle(QWidget* band)
{
    for (QWidget* other : bands_) {
        if (other == band || !other->isVisible() || !overlaps(other, band)) continue;
        for (int row = 0; row < rowCount(); ++row) {
            const bool empty = std::none_of(bands_.begin(), bands_.end(), [&](const QWidget* b) {
                return b != band && b->isVisible() && rowOf(b) == row;
            });
            if (empty) {
                band->move(band->x(), rowTop(row));
                return;
            }
        }
        // No row is empty: go right of this one, then test the bands still to come against the new
        // place.
        band->move(clampedLeft(band, spanRight(other) + kGripWidth), band->y());
    }
}

bool ControlBar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
        auto* band = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::Show) settle(band);
        // The bar paints the grips, so it must repaint when a band comes or goes.
        update();
    }
    return QWidget::eventFilter(watched, e);
}

void ControlBar::paintEvent(QPaintEvent*)
{
    // Each grip: two raised ridges down the band's height.
    QPainter p(this);
    for (const QWidget* b : bands_) {
        if (!b->isVisible()) continue;
        const QRect g = gripRect(b);
        const int top = g.top() + 2;
        const int bottom = g.bottom() - 2;
        for (int x : {g.left() + 3, g.left() + 6}) {
            p.setPen(palette().color(QPalette::Light));
            p.drawLine(x, top, x, bottom);
            p.setPen(palette().color(QPalette::Dark));
            p.drawLine(x + 1, top, x + 1, bottom);
        }
    }
}

void ControlBar::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    QWidget* band = e->button() == Qt::LeftButton ? gripAt(at) : nullptr;
    if (!band) {
        QWidget::mousePressEvent(e);
        return;
    }
    dragged_ = band;
    // Negative, as the grip lies left of the band: a press at 44 with the band at 50 gives -6, and
    // a move to 100 puts the band at 106.
    grabX_ = at.x() - band->x();
    startRow_ = rowOf(band);
    before_.clear();
    for (QWidget* b : bands_) before_.push_back({b, b->pos()});
    e->accept();
}

void ControlBar::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (!dragged_) {
        setCursor(gripAt(at) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    dragTo(at.x() - grabX_, rowAt(at.y()));
    update();
}

void ControlBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (dragged_ && e->button() == Qt::LeftButton) {
        dragged_ = nullptr;
        before_.clear();
        update();
    }
}

} // namespace scrivelle

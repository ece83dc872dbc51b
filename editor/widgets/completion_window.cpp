/*
 * Paints one popup's list straight from the completion machine and holds no copy of the rows, so
 * the machine must outlive the window. Mouse, wheel and scroll bar input goes to the machine
 * first, then the window repaints and emits acted(). Painting, hit testing and the scroll bar's
 * place all rest on the same frame, title and row measures, so a change to one of these moves them
 * together. A resize sets how many rows the machine counts as shown, which in turn sets the scroll
 * range.
 */
#include "widgets/completion_window.h"

#include "widgets/cp1252.h"
#include "widgets/interface_font.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace scrivelle {

namespace {

// The entries' font: the interface font 11 pixels high.
QFont InterfaceFont(bool bold)
{
    QFont f(InterfaceFontFamily());
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    f.setBold(bold);
    return f;
}

// Converts Windows-1252 bytes to text one by one, so each byte yields one code point.
QString Shown(std::string_view bytes)
{
    QString s;
    s.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const char32_t u = cp1252::ToUnicode(static_cast<unsigned char>(c));
        s += QString::fromUcs4(&u, 1);
    }
    return s;
}

} // namespace

CompletionWindow::CompletionWindow(CompletionMachine& machine, Popup popup, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      machine_(machine), popup_(popup), font_(InterfaceFont(false)), titleFont_(InterfaceFont(true))
{
    setObjectName(popup == Popup::SynCompletionProposal1 ? QStringLiteral("SynCompletionProposal1")
                                                         : QStringLiteral("SynCompletionProposal2"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);

    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setSingleStep(1);
    bar_->installEventFilter(this); // the wheel over the bar is the window's
    // The bar's value is the index of the top row. Changes made by syncScrollBar() are skipped
    // here, as they come from the machine already.
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_) return;
        machine_.scrollTo(value);
        update();
        emit acted();
    });

    // Comes after the bar is made, because metrics() asks the style for that bar's width.
    resize(kStartWidth, PopupHeight(metrics(), machine_.rows(popup_).rowsShown()));
}

// Measures from 0 to the far edges, not the width of the joined area. QRect::right() is the last
// column inside, hence the + 1: a second screen 1280 wide starting at x 1920 ends at 3199 and
// gives 3200.
QSize CompletionWindow::desktopSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {1024, 768};
    const QRect all = screen->virtualGeometry();
    return {all.right() + 1, all.bottom() + 1};
}

// At least 1, since visibleRowAt() divides by it.
int CompletionWindow::rowHeight() const { return std::max(1, QFontMetrics(font_).height()); }

int CompletionWindow::titleHeight() const
{
    return machine_.title(popup_).empty() ? 0 : QFontMetrics(titleFont_).height() + 4;
}

PopupMetrics CompletionWindow::metrics() const
{
    return {rowHeight(), titleHeight(), kFrame, scrollBarWidth()};
}

int CompletionWindow::scrollBarWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_);
}

// What is left inside the frame after the title strip and the scroll bar. With a window 260 wide
// and a bar of 16, the list is 260 - 8 - 16 = 236 wide.
QRect CompletionWindow::listRect() const
{
    const QRect inside = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    return QRect(inside.left(), inside.top() + titleHeight(), inside.width() - scrollBarWidth(),
                 inside.height() - titleHeight());
}

void CompletionWindow::openAt(QPoint at, int lineHeight)
{
    const QSize desktop = desktopSize();
    // The width comes from the last keepSize(), the height from the row count that the machine
    // holds.
    const PopupRect r = PlacePopup(at.x(), at.y(), lineHeight, nextWidth_, machine_.rows(popup_).rowsShown(),
                                   metrics(), desktop.width(), desktop.height());
    setGeometry(r.left, r.top, r.width, r.height);
    // Needed even after setGeometry(): if the size is unchanged no resize event comes, yet the
    // list may be new.
    refresh();
    if (isVisible()) raise(); // opened again at once: stays in front
    else show();
}

void CompletionWindow::closePopup()
{
    keepSize();
    hide();
}

void CompletionWindow::refresh()
{
    syncScrollBar();
    update();
}

void CompletionWindow::layoutScrollBar()
{
    const QRect inside = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    const int w = scrollBarWidth();
    const int t = titleHeight();
    // right() is the last column inside the frame, so the + 1 makes the bar end exactly there. At
    // width 260 with a bar of 16 it covers columns 240 to 255.
    bar_->setGeometry(inside.right() - w + 1, inside.top() + t, w, inside.height() - t);
}

void CompletionWindow::syncScrollBar()
{
    const CompletionRows& rows = machine_.rows(popup_);
    // setRange() and setValue() can both emit valueChanged; the flag keeps that from going back to
    // the machine as a user's scroll. The range is set before the value because the bar clamps a
    // value to its present range.
    syncing_ = true;
    bar_->setRange(0, rows.maxTop());
    bar_->setPageStep(rows.rowsShown());
    bar_->setValue(rows.top());
    bar_->setEnabled(rows.scrollable());
    syncing_ = false;
}

void CompletionWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutScrollBar();
    // The machine must know the new row count before refresh() reads the scroll range from it.
    machine_.setRowsShown(popup_, RowsForHeight(metrics(), height()));
    refresh();
}

// ---- Drawing ---------------------------------------------------------------

void CompletionWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    // Takes the active colours on purpose: this window does not get activated, and the inactive
    // group could show the selection dimmed.
    const auto color = [&](QPalette::ColorRole role) { return pal.color(QPalette::Active, role); };

    // The sizing frame, raised.
    p.fillRect(rect(), color(QPalette::Button));
    p.setPen(color(QPalette::Light));
    p.drawLine(1, 1, width() - 2, 1);
    p.drawLine(1, 1, 1, height() - 2);
    p.setPen(color(QPalette::Shadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(color(QPalette::Dark));
    p.drawLine(1, height() - 2, width() - 2, height() - 2);
    p.drawLine(width() - 2, 1, width() - 2, height() - 2);

    const QRect inside = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    const int t = titleHeight();
    if (t > 0) {
        const QRect strip(inside.left(), inside.top(), inside.width(), t);
        p.fillRect(strip, color(QPalette::Button));
        p.fillRect(QRect(strip.left(), strip.bottom(), strip.width(), 1), color(QPalette::Dark));
        p.setFont(titleFont_);
        p.setPen(color(QPalette::ButtonText));
        // Cuts a long title off at the strip's edge.
        p.setClipRect(strip);
        p.drawText(strip.left() + 2, strip.top() + 1 + QFontMetrics(titleFont_).ascent(),
                   Shown(machine_.title(popup_)));
        p.setClipping(false);
    }

    const QRect list = listRect();
    p.fillRect(list, color(QPalette::Base));
    p.setClipRect(list);
    p.setFont(font_);
    const CompletionRows& rows = machine_.rows(popup_);
    const int h = rowHeight();
    const int ascent = QFontMetrics(font_).ascent();
    // One row more than fit whole, to fill a partly visible last line, but not past the last
    // entry. With 8 rows shown, 30 entries and top 25, min(9, 5) draws 5 rows.
    const int visible = std::min(rows.rowsShown() + 1, machine_.shownCount(popup_) - rows.top());
    for (int i = 0; i < visible; ++i) {
        const int index = rows.top() + i;
        const QRect row(list.left(), list.top() + i * h, list.width(), h);
        const bool selected = rows.selected() == index;
        if (selected) p.fillRect(row, color(QPalette::Highlight));
        p.setPen(color(selected ? QPalette::HighlightedText : QPalette::Text));
        p.drawText(row.left() + kMargin, row.top() + ascent, Shown(machine_.shownEntry(popup_, index)));
    }
    // The clip has to go before the border lines, which are drawn last so that they lie over the
    // row backgrounds.
    p.setClipping(false);
    // A line in the button-face colour along the list's top, left and right.
    p.setPen(color(QPalette::Button));
    p.drawLine(list.left(), list.top(), list.right(), list.top());
    p.drawLine(list.left(), list.top(), list.left(), list.bottom());
    p.drawLine(list.right(), list.top(), list.right(), list.bottom());
}

// ---- Mouse -----------------------------------------------------------------

unsigned CompletionWindow::edgesAt(QPoint pt) const
{
    // A corner sets two bits, which lets one drag change both width and height. At width 260,
    // columns 0 to 3 are the left edge and 256 to 259 the right.
    unsigned edges = 0;
    if (pt.x() < kFrame) edges |= EdgeLeft;
    if (pt.x() >= width() - kFrame) edges |= EdgeRight;
    if (pt.y() < kFrame) edges |= EdgeTop;
    if (pt.y() >= height() - kFrame) edges |= EdgeBottom;
    return edges;
}

// Counts from the top visible row, not from the start of the list, and does not check that an
// entry is there. With rows 13 high, a point 30 pixels below the list's top is in row 2.
int CompletionWindow::visibleRowAt(QPoint pt) const
{
    const QRect list = listRect();
    if (!list.contains(pt)) return -1;
    return (pt.y() - list.top()) / rowHeight();
}

void CompletionWindow::updateCursor(QPoint pt)
{
    // During a drag the grabbed edges decide the cursor, even when the pointer has run off the
    // frame.
    const unsigned e = dragEdges_ ? dragEdges_ : edgesAt(pt);
    const bool h = e & (EdgeLeft | EdgeRight), v = e & (EdgeTop | EdgeBottom);
    if (h && v) {
        const bool mainDiagonal = ((e & EdgeLeft) && (e & EdgeTop)) || ((e & EdgeRight) && (e & EdgeBottom));
        setCursor(mainDiagonal ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (h) {
        setCursor(Qt::SizeHorCursor);
    } else if (v) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
}

void CompletionWindow::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (const unsigned edges = edgesAt(pt); edges && e->button() == Qt::LeftButton) {
        dragEdges_ = edges;
        // Screen coordinates, because dragging the left or top edge moves the window and with it
        // the local origin.
        dragStart_ = e->globalPosition().toPoint();
        dragFrom_ = {x(), y(), width(), height()};
        return;
    }
    const int row = visibleRowAt(pt);
    if (row < 0) return;
    machine_.pressRow(row);
    refresh();
    emit acted();
}

// Qt sends this in place of the second press, so buttons other than the left still have to select
// the row here.
void CompletionWindow::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int row = visibleRowAt(e->position().toPoint());
    if (row < 0) return;
    if (e->button() == Qt::LeftButton) emit rowDoubleClicked(row);
    else machine_.pressRow(row);
    refresh();
    emit acted();
}

void CompletionWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (dragEdges_) {
        // Each step starts from the rectangle at the press and the whole distance since then, so
        // rounding to whole rows does not add up over many small moves.
        const QPoint d = e->globalPosition().toPoint() - dragStart_;
        const PopupRect r = ResizePopup(dragFrom_, dragEdges_, d.x(), d.y(), metrics());
        setGeometry(r.left, r.top, r.width, r.height);
        return;
    }
    updateCursor(e->position().toPoint());
}

void CompletionWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (dragEdges_ && e->button() == Qt::LeftButton) {
        dragEdges_ = 0;
        updateCursor(e->position().toPoint());
        // Sent once at the end of the drag; the moves before it only change the geometry.
        emit acted();
    }
}

bool CompletionWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bar_ && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        // Stops the bar from scrolling by itself as well, which would handle the same wheel turn
        // twice.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CompletionWindow::wheelEvent(QWheelEvent* e)
{
    const bool page = e->modifiers() & Qt::ControlModifier;
    machine_.wheel(e->angleDelta().y(), QApplication::wheelScrollLines(), page);
    refresh();
    // Keeps the event from passing on to the parent widget.
    e->accept();
    emit acted();
}

} // namespace scrivelle

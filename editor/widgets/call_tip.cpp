/*
 * Shows one line of text as three runs, plain, bold and plain, split at two stored offsets.
 * Setting a hint stores the text and offsets, resizes the window to fit and schedules a repaint.
 * Measuring and painting must add up the runs in the same fonts, or the text would not fit its
 * window.
 */
#include "widgets/call_tip.h"

#include "widgets/hint_colours.h"

#include <QPainter>

namespace scrivelle {

CallTip::CallTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("CallTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
}

QFont CallTip::boldFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

void CallTip::setHint(const QString& entry, int markFrom, int markTo, bool error)
{
    if (entry == entry_ && markFrom == markFrom_ && markTo == markTo_ && error == error_) return;
    entry_ = entry;
    markFrom_ = markFrom;
    // Keeps the length in marked() from going negative, which QString::mid takes as "to the end".
    // Marks of 5 and 3 become 5 and 5, so nothing is bold.
    markTo_ = std::max(markFrom, markTo);
    error_ = error;
    resize(sizeHint());
    update();
}

std::pair<int, int> CallTip::markedSpan() const
{
    const QFontMetrics plain(font());
    const int from = kPadding + plain.horizontalAdvance(entry_.left(markFrom_));
    return {from, from + QFontMetrics(boldFont()).horizontalAdvance(marked())};
}

QSize CallTip::sizeHint() const
{
    const QFontMetrics plain(font());
    const QFontMetrics bold(boldFont());
    // Bold text has its own advance widths, so each run is measured in the font that draws it.
    const int width = plain.horizontalAdvance(entry_.left(markFrom_)) + bold.horizontalAdvance(marked()) +
                      plain.horizontalAdvance(entry_.mid(markTo_));
    return QSize(width + 2 * kPadding, std::max(plain.height(), bold.height()) + 2 * kPadding);
}

void CallTip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::ToolTipText));
    // A one-pixel outline reaches one pixel past the rectangle's size, hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(error_ ? HintErrorColour() : palette().color(QPalette::ToolTipText));
    const int baseline = kPadding + QFontMetrics(font()).ascent();
    int x = kPadding;
    // Moves x on by each run's width, so the calls below must stay in text order.
    const auto draw = [&](const QString& text, const QFont& f) {
        p.setFont(f);
        p.drawText(QPoint(x, baseline), text);
        x += QFontMetrics(f).horizontalAdvance(text);
    };
    draw(entry_.left(markFrom_), font());
    draw(marked(), boldFont());
    draw(entry_.mid(markTo_), font());
}

} // namespace scrivelle

/*
 * A frameless tip window, taking neither focus nor mouse events, that places itself by its right
 * edge and vertical centre.
 */
#include "widgets/scroll_hint.h"

namespace scrivelle {

ScrollHint::ScrollHint(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(2);
}

void ScrollHint::showTopLine(int line, QPoint globalRightCentre)
{
    setText(QStringLiteral("Top Line: %1").arg(line));
    // The size must follow the new text before the move, which uses it: an 80 by 20 tip for (500,
    // 300) goes to (420, 290).
    adjustSize();
    move(globalRightCentre.x() - width(), globalRightCentre.y() - height() / 2);
    if (!isVisible()) show();
    raise();
}

} // namespace scrivelle

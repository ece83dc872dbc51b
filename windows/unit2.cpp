#include "windows/unit2.h"

#include "resources/pictures.h"

#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace scrivelle {

void AboutImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) leftPressed_ = true;
    e->accept();
}

void AboutImage::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() != Qt::LeftButton || !leftPressed_) return;
    leftPressed_ = false;
    if (rect().contains(e->position().toPoint()) && onClick) onClick();
}

Form2::Form2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    setWindowIcon(ProgramIcon());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    // The picture at its own size from the top-left corner: its last column
    // falls outside the window and the window's bottom row shows the
    // background.
    Image1 = new AboutImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->onClick = [this] { Image1Click(); };
}

QPoint Form2::FirstPlace(const QRect& mainFrame)
{
    // Integer division rounds toward zero, as the placement wants.
    const int left = mainFrame.left() + (mainFrame.width() - kWidth) / 2;
    const int top = mainFrame.top() + (mainFrame.height() - kHeight) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

void Form2::makePicture()
{
    if (Image1->pixmap().isNull()) Image1->setPixmap(AboutPicture());
}

void Form2::showOver(const QWidget& mainWindow)
{
    makePicture();
    if (!placed_) {
        move(FirstPlace(mainWindow.frameGeometry()));
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void Form2::Image1Click() { hide(); }

} // namespace scrivelle

// The about window: one picture, no frame. "About" shows it beside the main
// window without blocking it; a left click on the picture hides it again.
#pragma once

#include <QLabel>
#include <QWidget>

#include <functional>

namespace scrivelle {

// The picture control: reports a click of the left button, pressed and
// released over it. Other buttons do nothing.
class AboutImage : public QLabel {
public:
    explicit AboutImage(QWidget* parent) : QLabel(parent) {}
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool leftPressed_ = false;
};

class Form2 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 262;
    static constexpr int kHeight = 278;

    // Created hidden. Give it no parent: it must not stay above the main
    // window.
    explicit Form2(QWidget* parent = nullptr);

    // The Help menu's "About": shows the window, centred over the main
    // window the first time and where it was ever after, and brings it to
    // the front.
    void showOver(const QWidget& mainWindow);

    // Puts the picture into Image1. The first frame of the program does not
    // show it, so the main window has it done right after that frame; the
    // first showing does it at the latest. Later calls do nothing.
    void makePicture();

    // Where the first showing puts the window for a main window whose outer
    // frame is `mainFrame`.
    static QPoint FirstPlace(const QRect& mainFrame);

    AboutImage* Image1 = nullptr;

private:
    void Image1Click();

    bool placed_ = false;
};

} // namespace scrivelle

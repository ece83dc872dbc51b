// The window's default button: Enter on any of the controls it is given,
// without Shift, Ctrl or Alt, clicks it. Enter with one of them held goes
// nowhere, so the button does not answer it either; every other key is the
// control's own.
#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace scrivelle {

class DefaultButton : public QObject {
    Q_OBJECT
public:
    // Makes `button` the default button (drawn with the heavier frame) and
    // lets Enter on the button itself click it.
    explicit DefaultButton(QPushButton* button);

    // Enter on `control` clicks the button too.
    void answerEnterOn(QWidget* control);

    // Whether a key event for Enter or the keypad's Enter clicks the button.
    static bool ClicksOn(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPushButton* button_;
};

} // namespace scrivelle

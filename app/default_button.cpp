#include "app/default_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace scrivelle {

DefaultButton::DefaultButton(QPushButton* button) : QObject(button), button_(button)
{
    button->setDefault(true);
    answerEnterOn(button);
}

void DefaultButton::answerEnterOn(QWidget* control) { control->installEventFilter(this); }

bool DefaultButton::ClicksOn(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Return || key == Qt::Key_Enter) &&
           !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Taken here in both cases: a default push button would click on Enter
    // with a modifier as well, and an edit box would report it.
    if (ClicksOn(key->key(), key->modifiers()) && button_->isVisible() && button_->isEnabled()) button_->click();
    return true;
}

} // namespace scrivelle

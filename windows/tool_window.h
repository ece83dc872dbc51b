// What the Find and Go to Line windows share: where they first show, Enter
// as the default button's key, and the keyboard going back to the editor
// when they hide.
#pragma once

#include "widgets/script_editor.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace scrivelle {

// Shows the window raised and active. The first time (`placed` false, then
// true) it takes the size its contents ask for and stands in the middle of
// `owner`, the main window; later it shows where it was left.
inline void ShowOverOwner(QWidget& window, QWidget* owner, bool& placed)
{
    if (!placed) {
        placed = true;
        window.adjustSize();
        const QRect over = owner ? owner->frameGeometry() : QRect();
        if (over.isValid()) window.move(over.center() - QPoint(window.width() / 2, window.height() / 2));
    }
    window.show();
    window.raise();
    window.activateWindow();
}

// Enter or the keypad's Enter, with no other modifier.
inline bool IsEnterKey(const QKeyEvent& e)
{
    return (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && !(e.modifiers() & ~Qt::KeypadModifier);
}

// Enter anywhere in the window (a check box, say) is the default button's,
// as in a dialog; on a button it is that button's. False when no button has
// the focus, so the window acts as its default button.
inline bool ClickFocusedButton(QWidget& window)
{
    auto* b = qobject_cast<QPushButton*>(window.focusWidget());
    if (b) b->click();
    return b != nullptr;
}

// The editor gets the keyboard back when the window hides.
inline void HandBackKeyboard(QWidget* owner, ScriptEditor* editor)
{
    if (!editor) return;
    if (owner) owner->activateWindow();
    editor->FocusEditor();
}

} // namespace scrivelle

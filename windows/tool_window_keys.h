// What the Find and Go to Line windows share: Enter as the default
// button's key, and the keyboard going back to the editor when they hide.
#pragma once

#include "widgets/script_editor.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace scrivelle {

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

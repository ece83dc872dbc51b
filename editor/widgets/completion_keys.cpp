/*
 * Translates a Qt key event into the key and modifier values of the completion popups, keeping no
 * state between calls. The two functions read the same event separately, and their results belong
 * together. Shift+Tab shows why: Qt reports it as Key_Backtab, which gives Tab from one and Shift
 * from the other.
 */
#include "widgets/completion_keys.h"

#include <QKeyEvent>

namespace scrivelle {

CompletionKey CompletionKeyOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return CompletionKey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return CompletionKey::Enter;
    case Qt::Key_Escape: return CompletionKey::Escape;
    case Qt::Key_Up: return CompletionKey::Up;
    case Qt::Key_Down: return CompletionKey::Down;
    case Qt::Key_PageUp: return CompletionKey::PageUp;
    case Qt::Key_PageDown: return CompletionKey::PageDown;
    case Qt::Key_Home: return CompletionKey::Home;
    case Qt::Key_End: return CompletionKey::End;
    case Qt::Key_Backspace: return CompletionKey::Backspace;
    case Qt::Key_Left: return CompletionKey::Left;
    case Qt::Key_Right: return CompletionKey::Right;
    case Qt::Key_Delete: return CompletionKey::Delete;
    case Qt::Key_F: return CompletionKey::F;
    case Qt::Key_G: return CompletionKey::G;
    default: return CompletionKey::Other;
    }
}

unsigned CompletionModifiersOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers m = event.modifiers();
    unsigned mods = NoMod;
    if (m & Qt::ShiftModifier) mods |= Shift;
    if (m & Qt::ControlModifier) mods |= Ctrl;
    if (m & Qt::AltModifier) mods |= Alt;
    // Backtab counts as Tab above, so without Shift here it would pass for a plain Tab.
    if (event.key() == Qt::Key_Backtab) mods |= Shift;
    return mods;
}

} // namespace scrivelle

/*
 * Turns four key strokes in the editor into signals, ahead of the popups and the editor. KeyOf
 * decides what counts as such a key, both for the event filter and for the popups, which receive
 * it as a callback.
 */
#include "widgets/find_keys.h"

#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "widgets/script_editor.h"

#include <QKeyEvent>

namespace scrivelle {

FindKeys::FindKeys(ScriptEditor* editor, CompletionPopups* popups, QObject* parent)
    : QObject(parent), editor_(editor), popups_(popups)
{
    editor_->installEventFilter(this);
    if (popups_) popups_->setOtherShortcuts([](const QKeyEvent& e) { return KeyOf(e) != Key::None; });
}

FindKeys::~FindKeys()
{
    // The guarded pointer is null if the editor was destroyed first.
    if (editor_) editor_->removeEventFilter(this);
}

FindKeys::Key FindKeys::KeyOf(const QKeyEvent& event)
{
    // Dropping other flags, such as the keypad's, lets the exact comparisons below work;
    // Ctrl+Shift+H still matches nothing.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event.key()) {
    case Qt::Key_H: return mods == Qt::ControlModifier ? Key::FindReplace : Key::None;
    case Qt::Key_L: return mods == Qt::ControlModifier ? Key::GoToLine : Key::None;
    case Qt::Key_F3:
        if (mods == Qt::NoModifier) return Key::FindNext;
        return mods == Qt::ShiftModifier ? Key::FindPrevious : Key::None;
    default: return Key::None;
    }
}

bool FindKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_) return false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const Key key = KeyOf(*static_cast<QKeyEvent*>(event));
    if (key == Key::None) return false;
    // Accepting the override makes Qt deliver the stroke as an ordinary key press, which comes
    // through here again and sends the signal.
    if (event->type() == QEvent::ShortcutOverride) {
        // The key is the editor's: no shortcut of a window takes it.
        event->accept();
        return true;
    }
    // The popups are told first, so they have reacted before a receiver of the signal runs.
    if (popups_) popups_->otherShortcut();
    switch (key) {
    case Key::FindReplace: emit findReplace(); break;
    case Key::FindNext: emit findNext(); break;
    case Key::FindPrevious: emit findPrevious(); break;
    case Key::GoToLine: emit goToLine(); break;
    case Key::None: break;
    }
    return true;
}

} // namespace scrivelle

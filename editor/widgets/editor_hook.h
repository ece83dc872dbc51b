// A listener that sees the editor's input before the editor acts on it; the
// completion popups attach here.
#pragma once

#include "core/command_keys.h"
#include "core/commands.h"

class QKeyEvent;

namespace scrivelle {

class EditorHook {
public:
    virtual ~EditorHook() = default;
    // Every key press in the editor, before the key table; true consumes it.
    virtual bool keyDown(QKeyEvent& /*event*/) { return false; }
    // Every character typed in the editor, before it is inserted, control
    // characters included (the text then takes none of them); true drops it.
    // A key whose key-down was consumed or ran a command produces none.
    virtual bool charTyped(unsigned char /*c*/) { return false; }
    // Around every command that the editor carries out for a key.
    virtual void commandBefore(Command /*c*/) {}
    virtual void commandAfter(Command /*c*/) {}
    // One of the program's own command keys, before its command runs; no
    // other part of the key reaches the hooks or the text.
    virtual void commandKey(ProgramCommand /*c*/) {}
    // The editor gained (true) or lost the keyboard focus.
    virtual void focusChanged(bool /*hasFocus*/) {}
};

} // namespace scrivelle

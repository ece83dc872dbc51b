// Qt key events in the terms of the editor's key table and of the program's
// own command keys.
#pragma once

#include "core/command_keys.h"
#include "core/key_table.h"

#include <optional>

class QKeyEvent;

namespace scrivelle {

struct KeyStroke {
    Key key;
    unsigned modifiers; // Modifier bits
};

// The key of the event, when the key table or the command keys know it.
std::optional<KeyStroke> MapKey(const QKeyEvent& event);

// The program's command whose key the event is (command_keys.h); none with
// Meta held.
std::optional<ProgramCommand> CommandKeyOf(const QKeyEvent& event);

// The character that the key press produces, in the script's code page,
// as the system's keyboard translation gives it: control characters
// included (Ctrl with a letter gives codes 1 to 26, Escape and Ctrl+[ 27,
// Backspace 8, Enter 13, Tab 9). Keys held with Alt or Meta produce none,
// and so do keys held with Ctrl that give no control character.
std::optional<unsigned char> KeyChar(const QKeyEvent& event);

} // namespace scrivelle

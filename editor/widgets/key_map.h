// Qt key events in the terms of the editor's key table.
#pragma once

#include "core/key_table.h"

#include <optional>

class QKeyEvent;

namespace scrivelle {

struct KeyStroke {
    Key key;
    unsigned modifiers; // Modifier bits
};

// The key of the event, when the key table knows it.
std::optional<KeyStroke> MapKey(const QKeyEvent& event);

// The character that the key press produces, in the script's code page,
// as the system's keyboard translation gives it: control characters
// included (Ctrl with a letter gives codes 1 to 26, Escape and Ctrl+[ 27,
// Backspace 8, Enter 13, Tab 9). Keys held with Alt or Meta produce none,
// and so do keys held with Ctrl that give no control character.
std::optional<unsigned char> KeyChar(const QKeyEvent& event);

} // namespace scrivelle

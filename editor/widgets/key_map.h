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

// The byte that the event types, when it types a character that the code
// page has; keys held with Ctrl or Alt type nothing.
std::optional<unsigned char> TypedByte(const QKeyEvent& event);

} // namespace scrivelle

// The editor's key table: (key, modifiers) to command.
#pragma once

#include "commands.h"

#include <optional>

namespace scrivelle {

// The keys that the editor's key table and the program's own command keys
// (command_keys.h) tell apart.
enum class Key {
    Left, Right, Up, Down, PageUp, PageDown, Home, End,
    Insert, Delete, Backspace, Enter, Tab, F1, F3, F9,
    A, B, C, H, I, L, M, N, T, U, V, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};

enum Modifier : unsigned { NoMod = 0, Shift = 1, Ctrl = 2, Alt = 4 };

std::optional<Command> LookupKey(Key key, unsigned modifiers);

} // namespace scrivelle

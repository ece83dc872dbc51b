// Qt key events in the terms of the completion popups: which key, which
// modifiers, and the character that the key press produces.
#pragma once

#include "core/completion_settings.h"

#include <optional>

class QKeyEvent;

namespace scrivelle {

CompletionKey CompletionKeyOf(const QKeyEvent& event);
// Modifier bits (Shift, Ctrl, Alt of key_table.h).
unsigned CompletionModifiersOf(const QKeyEvent& event);
// The character of the key press in the script's code page, control
// characters included (Ctrl with a letter gives codes 1 to 26). Keys held
// with Alt produce none.
std::optional<unsigned char> CompletionCharOf(const QKeyEvent& event);

} // namespace scrivelle

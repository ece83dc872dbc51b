// Qt key events in the terms of the completion popups: which key and which
// modifiers. The character that the key press produces is KeyChar's
// (key_map.h).
#pragma once

#include "core/completion_settings.h"

class QKeyEvent;

namespace scrivelle {

CompletionKey CompletionKeyOf(const QKeyEvent& event);
// Modifier bits (Shift, Ctrl, Alt of key_table.h).
unsigned CompletionModifiersOf(const QKeyEvent& event);

} // namespace scrivelle

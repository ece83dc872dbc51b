// Caret movement: where each movement command takes the caret.
#pragma once

#include "commands.h"

#include <optional>

namespace scrivelle::moves {

// The caret position after the movement command c, or nothing when c is no
// movement. Shift variants give the same target as their plain command.
std::optional<Pos> Target(const EditorState& s, Command c, const SyntaxPort* syntax);
// Whether c extends the selection (the Shift variants).
bool Selects(Command c);
// The view scroll that Ctrl+Up, Ctrl+Down and the page keys make.
int ViewScroll(const EditorState& s, Command c);
// The top line after scrolling the view by delta lines, as far as it goes.
LineNo ScrolledTop(const EditorState& s, int delta);

Pos WordLeft(const EditorState& s, Pos p, const SyntaxPort* syntax);
Pos WordRight(const EditorState& s, Pos p, const SyntaxPort* syntax);

} // namespace scrivelle::moves

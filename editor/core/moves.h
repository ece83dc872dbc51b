// Caret movement: where each movement command takes the caret, and Go to
// line, which takes it to a line by its number.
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

// Go to line: the caret to column 1 of line n (of the last line for a number
// past it, of line 1 for one before it), no selection, the line in view with
// kContextLines lines around it (caret_view.h). A keyboard caret move for
// undo: it ends the run of edits before it, as the caret keys do.
void GoToLine(EditorState& s, long long n);

} // namespace scrivelle::moves

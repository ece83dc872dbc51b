// The editing keys: Enter, Backspace, Delete and their relatives, block
// indent and unindent. Each runs inside the caller's undo group.
#pragma once

#include "commands.h"

namespace scrivelle::keys {

// Enter (moveCaret) and Ctrl+N (!moveCaret).
void LineBreak(EditorState& s, bool moveCaret);
void DeleteLastChar(EditorState& s);
void DeleteChar(EditorState& s);
void DeleteLine(EditorState& s);
void DeleteToLineEnd(EditorState& s);
void DeleteLastWord(EditorState& s, const SyntaxPort* syntax);
void DeleteWord(EditorState& s, const SyntaxPort* syntax);
void BlockIndent(EditorState& s);
void BlockUnindent(EditorState& s);

// Where a caret or anchor at p stands once the block indent or unindent c
// has been carried out: on a line whose start got a prefix it moves right
// by it (but for column 1, which stays in front of the indent); on one
// whose start lost one it moves left by it, to column 1 at most.
Pos AfterPrefixes(Pos p, const PrefixesChanged& c);

} // namespace scrivelle::keys

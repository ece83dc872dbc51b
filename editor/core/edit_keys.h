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

} // namespace scrivelle::keys

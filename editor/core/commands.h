// The editor's commands: functions over an EditorState. The key table maps
// keys to the Command values below; the widget and the program's own
// handlers call the operations directly.
#pragma once

#include "coords.h"
#include "editor_state.h"
#include "ports.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivelle {

enum class Command {
    ecNone,
    ecLeft, ecSelLeft, ecWordLeft, ecSelWordLeft,
    ecRight, ecSelRight, ecWordRight, ecSelWordRight,
    ecUp, ecSelUp, ecScrollUp,
    ecDown, ecSelDown, ecScrollDown,
    ecPageUp, ecSelPageUp, ecPageTop, ecSelPageTop,
    ecPageDown, ecSelPageDown, ecPageBottom, ecSelPageBottom,
    ecLineStart, ecSelLineStart, ecEditorTop, ecSelEditorTop,
    ecLineEnd, ecSelLineEnd, ecEditorBottom, ecSelEditorBottom,
    ecToggleMode,
    ecCopy, ecCut, ecPaste,
    ecUndo, ecRedo,
    ecDeleteLastChar, ecDeleteLastWord, ecDeleteChar, ecDeleteWord,
    ecDeleteLine, ecDeleteEOL,
    ecLineBreak, ecInsertLine,
    ecSelectAll,
    ecBlockIndent, ecBlockUnindent,
    ecNormalSelect, ecColumnSelect, ecLineSelect,
    ecMatchBracket,
    ecGotoMarker0, ecGotoMarker1, ecGotoMarker2, ecGotoMarker3, ecGotoMarker4,
    ecGotoMarker5, ecGotoMarker6, ecGotoMarker7, ecGotoMarker8, ecGotoMarker9,
    ecSetMarker0, ecSetMarker1, ecSetMarker2, ecSetMarker3, ecSetMarker4,
    ecSetMarker5, ecSetMarker6, ecSetMarker7, ecSetMarker8, ecSetMarker9,
    ecContextHelp,
    ecTab, ecShiftTab,
};

// What commands may need beyond the state.
struct Ports {
    ClipboardPort* clipboard = nullptr;
    const SyntaxPort* syntax = nullptr;
};

// Runs one command of the key table.
void Execute(EditorState& s, Command c, const Ports& ports = {});
// A typed character: codes 32 and up except 127 replace the selection (or,
// in overwrite mode, the character under the caret); others are ignored.
void TypeChar(EditorState& s, unsigned char c);

// Operations that the program's handlers use.
void LoadScriptFile(EditorState& s, const std::string& path);
void SaveScriptFile(const EditorState& s, const std::string& path);
std::string WholeText(const EditorState& s);
// The place SelectionStart reads: with a selection the end of it that comes
// first in the text (in column mode too, so not the block's top-left
// corner), otherwise the caret.
Pos SelectionStartPlace(const EditorState& s);
CharIndex SelectionStart(const EditorState& s);
void SetSelectionStart(EditorState& s, CharIndex index);
void ReplaceSelection(EditorState& s, std::string_view text);
void Undo(EditorState& s);
void Redo(EditorState& s);
void CopySelection(const EditorState& s, ClipboardPort& clipboard);
void CutSelection(EditorState& s, ClipboardPort& clipboard);
void PasteClipboard(EditorState& s, ClipboardPort& clipboard);
std::string SelectedText(const EditorState& s);
// Whether the buffer reads as the empty text (no lines, or one empty line).
bool HoldsNoText(const LineBuffer& lines);

// Caret and selection, with their clamps. SetCaret leaves the anchor where it
// is unless `keepSelection` is false, in which case the anchor follows.
void SetCaret(EditorState& s, Pos p, bool keepSelection = false);
void SetAnchor(EditorState& s, Pos p);
void SelectWordAt(EditorState& s, Pos p, const SyntaxPort* syntax = nullptr);
// Moves (or, with copy, copies) the selection to `target`, in one undo group.
// A drop inside the selection does nothing.
void DropSelection(EditorState& s, Pos target, bool copy);

} // namespace scrivelle

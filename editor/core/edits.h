// The document's edits (document.h) as the commands make them: recorded with
// the caret and anchor of the state, inside the command's undo group.
#pragma once

#include "editor_state.h"

#include <string>
#include <string_view>

namespace scrivelle::edits {

// Inserts stream text at `at`; the record spans the padding blanks too, so
// taking it back restores the line exactly. Returns the end of the text.
Pos Insert(EditorState& s, UndoKind kind, Pos at, std::string_view text);
// Inserts the lines of text one below the other at column at.col.
Pos InsertColumn(EditorState& s, UndoKind kind, Pos at, std::string_view text);
// Removes the text from a to b (nothing when that is empty). `pad` blanks
// are first added in front of `a`, to reach a caret beyond the line's end;
// they belong to the change and go again when it is taken back.
std::string Remove(EditorState& s, UndoKind kind, Pos a, Pos b, int pad = 0);

// The span that a selection covers in the current mode: for line mode the
// whole lines with one adjoining line break.
struct Span {
    Pos begin;
    Pos end;
};
Span LineSelectionSpan(const EditorState& s);

// Deletes the selection in its mode, recorded as a deletion of a selection;
// the caret goes where it began and no selection remains.
void DeleteSelection(EditorState& s);

// Ends the run of edits that one Undo takes back together by kind: a group
// break, when group undo is on and the newest record is an edit.
void AddGroupBreak(EditorState& s);

// Places caret and anchor together at p (the anchor with its clamp).
void CollapseTo(EditorState& s, Pos p);

} // namespace scrivelle::edits

// The view and the caret: how far the view reaches sideways, and how it
// scrolls to keep the caret in sight. Sideways it counts drawn cells
// (display columns), so a tab counts as wide as it is drawn.
#pragma once

#include "coords.h"
#include "editor_state.h"

namespace scrivelle {

// The display column at which position p of the text is drawn; beyond the
// end of its line, or on a line that does not exist, every column is one cell.
DisplayCol DisplayColumnAt(const EditorState& s, Pos p);

// The display column of the farthest place the caret may take on its line
// (its caretLimit). Only the caret's line counts, so that no change has to
// look at every line; the horizontal scroll range ends there.
DisplayCol CaretExtent(const EditorState& s);

// Keeps the view in its range: the top line within 1 .. lastTopLine, the
// left column within 1 .. the column that shows CaretExtent as the last one.
void ClampView(EditorState& s);

// Scrolls the view as little as it takes for the caret's line and cell to be
// visible, then keeps the view in its range.
void ScrollCaretIntoView(EditorState& s);

// Whether line n is one of the rows in view.
bool LineInView(const EditorState& s, LineNo n);

// How many lines a place that the caret jumps to (a match that Find selects,
// the line of Go to line) gets around it in the view, where the view has room.
inline constexpr int kContextLines = 3;
// Scrolls the view so that line n shows with kContextLines lines above and
// below it: as little as that takes when the line was in view (`wasInView`),
// else with the line in the view's middle.
void ShowWithContext(EditorState& s, LineNo n, bool wasInView);

} // namespace scrivelle

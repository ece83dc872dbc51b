// Which character columns of a line the selection covers, as the view shows
// it and as a press of the mouse finds it.
#pragma once

#include "coords.h"
#include "editor_state.h"

#include <optional>

namespace scrivelle {

// The selected columns of one line: from `from` up to (not including) `to`;
// with no `to` (line mode) up to the right border.
struct SelectedSpan {
    ColNo from;
    std::optional<ColNo> to;
    bool contains(ColNo col) const { return col >= from && (!to || col < *to); }
};

// The selected columns of line n, none when it holds no selected column. In
// normal mode a line whose break is selected shows one more column for it
// (the column after its last character); in column mode the columns between
// anchor and caret; in line mode the whole width.
std::optional<SelectedSpan> SelectedColumns(const EditorState& s, LineNo n);

// Whether the character cell at p lies inside the selection, as a press
// that starts dragging the selection sees it: a column of SelectedColumns,
// but in normal mode only the characters of the line, not its break nor the
// room beyond its end.
bool CellSelected(const EditorState& s, Pos p);

} // namespace scrivelle

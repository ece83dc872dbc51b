/*
 * Works out a line's selected columns from the selection mode and the ordered ends; the cell test
 * starts from that span and narrows it in normal mode.
 */
#include "selected_columns.h"

#include <algorithm>

namespace scrivelle {

std::optional<SelectedSpan> SelectedColumns(const EditorState& s, LineNo n)
{
    if (!s.hasSelection()) return std::nullopt;
    const Pos b = s.selectionBegin();
    const Pos e = s.selectionEnd();
    if (n < b.line || n > e.line) return std::nullopt;
    SelectedSpan span;
    switch (s.selectionMode) {
    case SelectionMode::Line: return SelectedSpan{ColNo(1), std::nullopt};
    case SelectionMode::Column:
        span.from = std::min(s.anchor.col, s.caret.col);
        span.to = std::max(s.anchor.col, s.caret.col);
        break;
    case SelectionMode::Normal:
        span.from = n == b.line ? b.col : ColNo(1);
        // Above the last line the break adds one column: length 5 gives `to` 7, so columns 1 to 6
        // from the line's start. The max keeps one column when the selection begins beyond the
        // line's end.
        span.to = n == e.line ? e.col : std::max(ColNo::fromOffset(s.lineLength(n) + 1), span.from + 1);
        break;
    }
    // Line mode has already returned, so `to` is set.
    if (!(span.from < *span.to)) return std::nullopt;
    return span;
}

bool CellSelected(const EditorState& s, Pos p)
{
    const auto span = SelectedColumns(s, p.line);
    if (!span || !span->contains(p.col)) return false;
    return s.selectionMode != SelectionMode::Normal || p.col.v <= s.lineLength(p.line);
}

} // namespace scrivelle

/*
 * Limits positions to the text or to the caret's wider range, and derives the selection's ends
 * from caret and anchor, which may stand in either order. The invariant check reuses the same
 * limits: a position that limiting would move is out of place.
 */
#include "editor_state.h"

#include "text_ops.h"

#include <algorithm>
#include <string>

namespace scrivelle {

Pos EditorState::clampToText(Pos p) const { return textops::ClampToText(lines(), p); }

Pos EditorState::clampCaret(Pos p) const
{
    // An empty buffer counts as one line; with 0 as the upper bound std::clamp would be undefined.
    // The column limit is taken from the line already limited.
    const LineNo last(std::max(lines().count(), 1));
    const LineNo line = std::clamp(p.line, LineNo(1), last);
    return Pos(line, std::clamp(p.col, ColNo(1), caretLimit(line)));
}

Pos EditorState::selectionBegin() const
{
    // Line and column are chosen separately, giving a rectangle's corner: caret 5:2 and anchor 3:9
    // begin at 3:2 and end at 5:9.
    if (selectionMode == SelectionMode::Column)
        return Pos(std::min(caret.line, anchor.line), std::min(caret.col, anchor.col));
    return std::min(clampToText(caret), clampToText(anchor));
}

Pos EditorState::selectionEnd() const
{
    if (selectionMode == SelectionMode::Column)
        return Pos(std::max(caret.line, anchor.line), std::max(caret.col, anchor.col));
    return std::max(clampToText(caret), clampToText(anchor));
}

namespace {

std::string PosText(Pos p) { return std::to_string(p.line.v) + ":" + std::to_string(p.col.v); }

} // namespace

void EditorState::checkInvariant() const
{
    const auto where = [&] {
        return "caret " + PosText(caret) + ", anchor " + PosText(anchor) + ", mode " +
               std::to_string(int(selectionMode)) + ", " + std::to_string(lines().count()) + " lines";
    };
    if (caret != clampCaret(caret)) InvariantBroken("the caret stands within its limits", where());
    if (selectionMode == SelectionMode::Column) {
        if (anchor != clampCaret(anchor)) InvariantBroken("the anchor stands within a caret's limits", where());
    } else if (anchor != clampToText(anchor)) {
        InvariantBroken("the anchor stands within the text", where());
    }
    if (topLine.v < 1 || leftColumn.v < 1)
        InvariantBroken("the view starts at line 1 and column 1 or after",
                        "top line " + std::to_string(topLine.v) + ", left column " + std::to_string(leftColumn.v));
    doc.checkInvariant();
}

} // namespace scrivelle

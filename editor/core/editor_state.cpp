#include "editor_state.h"

#include <algorithm>

namespace scrivelle {

Pos EditorState::clampToText(Pos p) const
{
    const int last = std::max(lines.count(), 1);
    const int line = std::clamp(p.line.v, 1, last);
    const int col = std::clamp(p.col.v, 1, lineLength(LineNo(line)) + 1);
    return Pos(line, col);
}

Pos EditorState::clampCaret(Pos p) const
{
    const int last = std::max(lines.count(), 1);
    const int line = std::clamp(p.line.v, 1, last);
    return Pos(line, std::clamp(p.col.v, 1, caretLimit(LineNo(line)).v));
}

Pos EditorState::selectionBegin() const
{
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

void EditorState::addUndo(UndoRecord r)
{
    if (r.kind == UndoKind::GroupBreak) {
        r.group = kNoGroup;
    } else {
        r.group = group_;
        if (!redoing) redoList.clear();
    }
    undoList.push(std::move(r));
}

} // namespace scrivelle

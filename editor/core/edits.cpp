/*
 * Carries out the text changes of the editing commands on the document. Each change is recorded
 * with the caret and anchor as they stand before it, so a command edits first and moves the caret
 * afterwards. The insert and remove calls leave the caret to their caller, while DeleteSelection
 * places it itself through CollapseTo.
 */
#include "edits.h"

#include <algorithm>

namespace scrivelle::edits {

namespace {

EditInfo Info(const EditorState& s, UndoKind kind, SelectionMode mode)
{
    return EditInfo{kind, mode, s.caret, s.anchor};
}

} // namespace

Pos Insert(EditorState& s, UndoKind kind, Pos at, std::string_view text)
{
    return s.doc.insert(Info(s, kind, SelectionMode::Normal), at, text);
}

Pos InsertColumn(EditorState& s, UndoKind kind, Pos at, std::string_view text)
{
    return s.doc.insertColumn(Info(s, kind, SelectionMode::Column), at, text);
}

std::string Remove(EditorState& s, UndoKind kind, Pos a, Pos b, int pad)
{
    return s.doc.remove(Info(s, kind, SelectionMode::Normal), a, b, pad);
}

Span LineSelectionSpan(const EditorState& s)
{
    const LineNo first = s.selectionBegin().line;
    const LineNo last = s.selectionEnd().line;
    if (last.v < s.lines().count()) return {Pos(first, ColNo(1)), Pos(last + 1, ColNo(1))};
    const Pos end(last, ColNo::fromOffset(s.lineLength(last)));
    if (first.v > 1) {
        const LineNo above = first - 1;
        return {Pos(above, ColNo::fromOffset(s.lineLength(above))), end};
    }
    return {Pos(first, ColNo(1)), end};
}

void DeleteSelection(EditorState& s)
{
    if (!s.hasSelection()) return;
    const Pos begin = s.selectionBegin();
    const Pos end = s.selectionEnd();
    const EditInfo info = Info(s, UndoKind::DeleteSelection, s.selectionMode);
    Pos caret = begin;
    switch (s.selectionMode) {
    case SelectionMode::Normal: s.doc.remove(info, begin, end); break;
    case SelectionMode::Line: {
        const Span span = LineSelectionSpan(s);
        s.doc.remove(info, span.begin, span.end);
        caret = Pos(std::min(begin.line, LineNo(std::max(1, s.lines().count()))), ColNo(1));
        break;
    }
    case SelectionMode::Column: s.doc.removeColumn(info, begin, end); break;
    }
    CollapseTo(s, caret);
}

void AddGroupBreak(EditorState& s)
{
    // A second break straight on top of one would make the next Undo do
    // nothing visible, so breaks never pile up.
    const UndoRecord* top = s.doc.undoList().newest();
    if (!s.groupUndo || !top || top->kind == UndoKind::GroupBreak) return;
    s.doc.addMarker(UndoKind::GroupBreak, s.caret, s.anchor);
}

void CollapseTo(EditorState& s, Pos p)
{
    p = s.clampCaret(p);
    s.caret = p;
    s.anchor = s.selectionMode == SelectionMode::Column ? p : s.clampToText(p);
}

} // namespace scrivelle::edits

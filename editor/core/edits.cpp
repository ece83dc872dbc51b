#include "edits.h"

#include "text_ops.h"

#include <algorithm>

namespace scrivelle::edits {

namespace {

UndoRecord MakeRecord(const EditorState& s, UndoKind kind, SelectionMode mode)
{
    UndoRecord r;
    r.kind = kind;
    r.mode = mode;
    r.caretBefore = s.caret;
    r.anchorBefore = s.anchor;
    return r;
}

} // namespace

Pos Insert(EditorState& s, UndoKind kind, Pos at, std::string_view text)
{
    UndoRecord r = MakeRecord(s, kind, SelectionMode::Normal);
    const int len = s.lineLength(s.clampToText(at).line);
    Pos start = at;
    std::string recorded(text);
    if (at.col.offset() > len) {
        // The blanks that pad the line up to the caret are part of the change.
        start = Pos(at.line, ColNo::fromOffset(len));
        recorded.insert(0, static_cast<std::size_t>(at.col.offset() - len), ' ');
    }
    start.line = LineNo(std::clamp(start.line.v, 1, std::max(1, s.lines().count())));
    const Pos end = textops::InsertText(s, at, text);
    r.start = start;
    r.end = end;
    r.text = std::move(recorded);
    s.doc.addUndo(std::move(r));
    return end;
}

Pos InsertColumn(EditorState& s, UndoKind kind, Pos at, std::string_view text)
{
    UndoRecord r = MakeRecord(s, kind, SelectionMode::Column);
    const int pieces = static_cast<int>(textops::SplitLines(text).size());
    const int existing = std::max(0, std::min(pieces, s.lines().count() - at.line.v + 1));
    for (int i = 0; i < existing; ++i) {
        if (i > 0) r.linesBefore += '\n';
        r.linesBefore += s.lines().text(at.line + i);
    }
    r.linesAdded = s.lines().empty() ? pieces - 1 : pieces - existing;
    const Pos end = textops::InsertColumn(s, at, text);
    r.start = at;
    r.end = end;
    r.text = std::string(text);
    s.doc.addUndo(std::move(r));
    return end;
}

std::string Remove(EditorState& s, UndoKind kind, Pos a, Pos b, int pad)
{
    a = s.clampToText(a);
    b = s.clampToText(b);
    if (b <= a && pad == 0) return {};
    UndoRecord r = MakeRecord(s, kind, SelectionMode::Normal);
    std::string removed = textops::RemoveText(s, a, b);
    r.start = a;
    r.end = b;
    r.text = removed;
    r.pad = pad;
    s.doc.addUndo(std::move(r));
    return removed;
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
    UndoRecord r = MakeRecord(s, UndoKind::DeleteSelection, s.selectionMode);
    Pos caret = begin;
    switch (s.selectionMode) {
    case SelectionMode::Normal:
        r.text = textops::RemoveText(s, begin, end);
        r.start = begin;
        r.end = end;
        break;
    case SelectionMode::Line: {
        const Span span = LineSelectionSpan(s);
        r.text = textops::RemoveText(s, span.begin, span.end);
        r.start = span.begin;
        r.end = span.end;
        caret = Pos(std::min(begin.line.v, std::max(1, s.lines().count())), 1);
        break;
    }
    case SelectionMode::Column:
        r.text = textops::RemoveColumn(s, begin, end);
        r.start = begin;
        r.end = end;
        break;
    }
    s.doc.addUndo(std::move(r));
    CollapseTo(s, caret);
}

void CollapseTo(EditorState& s, Pos p)
{
    p = s.clampCaret(p);
    s.caret = p;
    s.anchor = s.selectionMode == SelectionMode::Column ? p : s.clampToText(p);
}

} // namespace scrivelle::edits

// Undo and Redo over the two record lists.
#include "commands.h"
#include "edits.h"
#include "text_ops.h"

#include <algorithm>

namespace scrivelle {

namespace {

bool Inserts(UndoKind k)
{
    return k == UndoKind::Insert || k == UndoKind::Paste || k == UndoKind::LineBreak;
}

bool Removes(UndoKind k)
{
    return k == UndoKind::DeleteSelection || k == UndoKind::Backspace || k == UndoKind::ForwardDelete;
}

bool IsMarker(UndoKind k)
{
    return k == UndoKind::PasteBegin || k == UndoKind::PasteEnd || k == UndoKind::GroupBreak;
}

// Indent records hold, per line from start.line on, the prefix that was
// inserted or removed, separated by LF.
std::vector<std::string_view> Prefixes(const UndoRecord& r)
{
    std::vector<std::string_view> out;
    std::string_view t = r.text;
    for (;;) {
        const auto nl = t.find('\n');
        out.push_back(t.substr(0, nl));
        if (nl == std::string_view::npos) break;
        t.remove_prefix(nl + 1);
    }
    return out;
}

void InsertPrefixes(EditorState& s, const UndoRecord& r)
{
    const auto prefixes = Prefixes(r);
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        const LineNo n = r.start.line + static_cast<int>(i);
        if (n.v > s.lines().count() || prefixes[i].empty()) continue;
        std::string line(prefixes[i]);
        line += s.lines().text(n);
        s.doc.setLine(n, line);
    }
}

void RemovePrefixes(EditorState& s, const UndoRecord& r)
{
    const auto prefixes = Prefixes(r);
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        const LineNo n = r.start.line + static_cast<int>(i);
        if (n.v > s.lines().count() || prefixes[i].empty()) continue;
        const std::string_view line = s.lines().text(n);
        s.doc.setLine(n, line.substr(std::min(prefixes[i].size(), line.size())));
    }
}

// Puts back the lines that a column insert changed, as they were.
void RestoreColumnLines(EditorState& s, const UndoRecord& r)
{
    if (r.linesAdded > 0) {
        s.doc.eraseLines(LineNo(s.lines().count() - r.linesAdded + 1), r.linesAdded);
        // Marks on the lines that go move up to the last line left.
        const LineNo last(std::max(1, s.lines().count()));
        for (auto& m : s.bookmarks)
            if (m && m->line > last) m->line = last;
    }
    std::string_view before = r.linesBefore;
    for (LineNo n = r.start.line; n.v <= s.lines().count(); n = n + 1) {
        const auto nl = before.find('\n');
        s.doc.setLine(n, before.substr(0, nl));
        if (nl == std::string_view::npos) break;
        before.remove_prefix(nl + 1);
    }
}

void Place(EditorState& s, Pos anchor, Pos caret)
{
    s.caret = s.clampCaret(caret);
    s.anchor = s.selectionMode == SelectionMode::Column ? s.clampCaret(anchor) : s.clampToText(anchor);
}

// Takes back one record's change and places the caret as its kind says.
void TakeBack(EditorState& s, const UndoRecord& r)
{
    if (Inserts(r.kind)) {
        if (r.mode == SelectionMode::Column) RestoreColumnLines(s, r);
        else textops::RemoveText(s, r.start, r.end);
        edits::CollapseTo(s, r.start);
    } else if (Removes(r.kind)) {
        if (r.mode == SelectionMode::Column) {
            textops::InsertColumn(s, r.start, r.text);
        } else {
            textops::InsertText(s, r.start, r.text);
            if (r.pad > 0) textops::RemoveText(s, Pos(r.start.line, r.start.col - r.pad), r.start);
        }
        const Pos start = r.pad > 0 ? Pos(r.start.line, r.start.col - r.pad) : r.start;
        switch (r.kind) {
        case UndoKind::DeleteSelection:
            if (r.mode == SelectionMode::Normal) Place(s, r.start, r.end);
            else Place(s, r.anchorBefore, r.caretBefore);
            break;
        case UndoKind::Backspace: edits::CollapseTo(s, r.end); break;
        default: edits::CollapseTo(s, start); break;
        }
    } else if (r.kind == UndoKind::Indent) {
        RemovePrefixes(s, r);
        Place(s, r.anchorBefore, r.caretBefore);
    } else if (r.kind == UndoKind::Unindent) {
        InsertPrefixes(s, r);
        Place(s, r.anchorBefore, r.caretBefore);
    }
}

// Carries a record's change out again.
void DoAgain(EditorState& s, const UndoRecord& r)
{
    if (Inserts(r.kind)) {
        Pos end;
        if (r.mode == SelectionMode::Column) end = textops::InsertColumn(s, r.start, r.text);
        else end = textops::InsertText(s, r.start, r.text);
        edits::CollapseTo(s, end);
    } else if (Removes(r.kind)) {
        if (r.mode == SelectionMode::Column) textops::RemoveColumn(s, r.start, r.end);
        else {
            if (r.pad > 0) textops::InsertText(s, r.start, {});
            textops::RemoveText(s, r.start, r.end);
        }
        edits::CollapseTo(s, r.start);
    } else if (r.kind == UndoKind::Indent) {
        InsertPrefixes(s, r);
        edits::CollapseTo(s, s.caret);
    } else if (r.kind == UndoKind::Unindent) {
        RemovePrefixes(s, r);
        edits::CollapseTo(s, s.caret);
    }
}

// Whether one Undo (or Redo) goes on with `next`: a record of the group it
// started with, or of the group of the record just done, so that a join never
// stops inside a group (a completion's deletion and insertion come back
// together); or, with group undo, one of the kind k of the record just done.
bool JoinsGroup(const EditorState& s, const UndoRecord& next, int firstGroup, UndoKind k, int doneGroup)
{
    if (next.group == firstGroup || next.group == doneGroup) return true;
    return s.groupUndo && next.kind == k && k != UndoKind::Indent && k != UndoKind::Unindent && !IsMarker(k);
}

} // namespace

void Undo(EditorState& s)
{
    const CommandEndCheck check(s);
    UndoGroup group(s);
    if (const auto* top = s.doc.undoList().newest(); top && top->kind == UndoKind::GroupBreak)
        s.doc.addUndone(s.doc.takeUndo());
    if (s.doc.undoList().empty()) return;
    const UndoKind k = s.doc.undoList().newest()->kind;
    const int g = s.doc.undoList().newest()->group;
    // Everything one Undo moves over lands in the redo list under the
    // number of this Undo's own group.
    for (;;) {
        UndoRecord r = s.doc.takeUndo();
        TakeBack(s, r);
        const UndoRecord* next = s.doc.undoList().newest();
        const bool goOn = next && (k == UndoKind::PasteEnd ? next->kind != UndoKind::PasteBegin
                                                           : JoinsGroup(s, *next, g, r.kind, r.group));
        if (r.kind != UndoKind::PasteBegin && r.kind != UndoKind::PasteEnd) s.doc.addUndone(std::move(r));
        if (!goOn) break;
    }
    if (k == UndoKind::PasteEnd) {
        if (const auto* top = s.doc.undoList().newest(); top && top->kind == UndoKind::PasteBegin) s.doc.takeUndo();
    }
}

void Redo(EditorState& s)
{
    const CommandEndCheck check(s);
    if (s.doc.redoList().empty()) return;
    UndoGroup group(s);
    const int g = s.doc.redoList().newest()->group;
    for (;;) {
        // The record goes back to the undo list as it is, but for where the
        // caret stood before it.
        UndoRecord r = s.doc.takeRedo();
        const Pos caretBefore = s.caret;
        const Pos anchorBefore = s.anchor;
        DoAgain(s, r);
        r.caretBefore = caretBefore;
        r.anchorBefore = anchorBefore;
        const UndoKind doneKind = r.kind;
        const int doneGroup = r.group;
        s.doc.addRedone(std::move(r));
        const UndoRecord* next = s.doc.redoList().newest();
        if (!next || !JoinsGroup(s, *next, g, doneKind, doneGroup)) break;
    }
    if (const auto* top = s.doc.redoList().newest(); top && top->kind == UndoKind::GroupBreak)
        s.doc.addRedone(s.doc.takeRedo());
}

} // namespace scrivelle

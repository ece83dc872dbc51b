// Undo and Redo over the two record lists: which records one Undo or Redo
// takes, and where the caret goes. The text changes are the document's: it
// carries out a record's change, or its inverse (change.h).
#include "commands.h"
#include "edit_keys.h"
#include "edits.h"

#include <algorithm>
#include <variant>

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

// Where a change stands in the text: its start and end, and the blanks that
// padded its line in front of the start.
struct Where {
    Pos start;
    Pos end;
    int pad = 0;
};

Where WhereOf(const Change& change)
{
    struct {
        Where operator()(const NoChange&) const { return {}; }
        Where operator()(const TextInserted& c) const { return {c.start, c.end, c.pad}; }
        Where operator()(const TextRemoved& c) const { return {c.start, c.end, c.pad}; }
        Where operator()(const ColumnInserted& c) const { return {c.start, c.end}; }
        Where operator()(const ColumnInsertTakenBack& c) const { return {c.insert.start, c.insert.end}; }
        Where operator()(const ColumnRemoved& c) const { return {c.start, c.end}; }
        Where operator()(const ColumnPutBack& c) const { return {c.removal.start, c.removal.end}; }
        Where operator()(const PrefixesChanged& c) const { return {Pos(c.first, ColNo(1)), Pos(c.first, ColNo(1))}; }
        Where operator()(const RunReplaced& c) const { return {c.start, c.end}; }
    } where;
    return std::visit(where, change);
}

void Place(EditorState& s, Pos anchor, Pos caret)
{
    s.caret = s.clampCaret(caret);
    s.anchor = s.selectionMode == SelectionMode::Column ? s.clampCaret(anchor) : s.clampToText(anchor);
}

// After a record's change was taken back: the caret as its kind says.
void PlaceAfterTakingBack(EditorState& s, const UndoRecord& r)
{
    const Where w = WhereOf(r.change);
    if (Inserts(r.kind)) {
        edits::CollapseTo(s, w.start);
    } else if (Removes(r.kind)) {
        switch (r.kind) {
        case UndoKind::DeleteSelection:
            // Selected again, the caret at its end: a rectangle from its
            // top-left corner to its bottom-right one; whole lines from the
            // selection's start to its end, which the record's span (the
            // lines with a break) does not tell.
            if (r.mode == SelectionMode::Line)
                Place(s, std::min(r.anchorBefore, r.caretBefore), std::max(r.anchorBefore, r.caretBefore));
            else
                Place(s, w.start, w.end);
            break;
        case UndoKind::Backspace: edits::CollapseTo(s, w.end); break;
        default: edits::CollapseTo(s, w.pad > 0 ? Pos(w.start.line, w.start.col - w.pad) : w.start); break;
        }
    } else if (r.kind == UndoKind::Indent || r.kind == UndoKind::Unindent) {
        Place(s, r.anchorBefore, r.caretBefore);
    } else if (r.kind == UndoKind::ReplaceRun) {
        Place(s, r.anchorBefore, r.caretBefore);
    }
}

// After a record's change was carried out again. A block indent or
// unindent leaves the selection it left the first time: the one before it,
// moved with its lines' starts.
void PlaceAfterCarryingOut(EditorState& s, const UndoRecord& r)
{
    const Where w = WhereOf(r.change);
    if (Inserts(r.kind)) edits::CollapseTo(s, w.end);
    else if (Removes(r.kind)) edits::CollapseTo(s, w.start);
    else if (const auto* prefixes = std::get_if<PrefixesChanged>(&r.change))
        Place(s, keys::AfterPrefixes(r.anchorBefore, *prefixes), keys::AfterPrefixes(r.caretBefore, *prefixes));
    else if (r.kind == UndoKind::ReplaceRun) edits::CollapseTo(s, w.end);
}

// Whether one Undo (or Redo) goes on with `next`: a record of the group it
// started with, or of the group of the record just done, so that a join never
// stops inside a group (a completion's deletion and insertion come back
// together); or, with group undo, one of the kind k of the record just done.
bool JoinsGroup(const EditorState& s, const UndoRecord& next, int firstGroup, UndoKind k, int doneGroup)
{
    if (next.group == firstGroup || next.group == doneGroup) return true;
    return s.groupUndo && next.kind == k && k != UndoKind::Indent && k != UndoKind::Unindent && k != UndoKind::ReplaceRun &&
           !IsMarker(k);
}

} // namespace

void Undo(EditorState& s)
{
    const CommandEndCheck check(s);
    UndoGroup group(s);
    if (const auto* top = s.doc.undoList().newest(); top && top->kind == UndoKind::GroupBreak)
        s.doc.addUndone(s.doc.takeBack());
    if (s.doc.undoList().empty()) return;
    const UndoKind k = s.doc.undoList().newest()->kind;
    const int g = s.doc.undoList().newest()->group;
    // Everything one Undo moves over lands in the redo list under the
    // number of this Undo's own group.
    for (;;) {
        UndoRecord r = s.doc.takeBack();
        PlaceAfterTakingBack(s, r);
        const UndoRecord* next = s.doc.undoList().newest();
        const bool goOn = next && (k == UndoKind::PasteEnd ? next->kind != UndoKind::PasteBegin
                                                           : JoinsGroup(s, *next, g, r.kind, r.group));
        if (r.kind != UndoKind::PasteBegin && r.kind != UndoKind::PasteEnd) s.doc.addUndone(std::move(r));
        if (!goOn) break;
    }
    if (k == UndoKind::PasteEnd) {
        if (const auto* top = s.doc.undoList().newest(); top && top->kind == UndoKind::PasteBegin) s.doc.takeBack();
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
        // caret stood before it; a block indent keeps the selection it was
        // made on, from which its selection after follows.
        const Pos caretBefore = s.caret;
        const Pos anchorBefore = s.anchor;
        UndoRecord r = s.doc.carryOut();
        PlaceAfterCarryingOut(s, r);
        if (!std::holds_alternative<PrefixesChanged>(r.change)) {
            r.caretBefore = caretBefore;
            r.anchorBefore = anchorBefore;
        }
        const UndoKind doneKind = r.kind;
        const int doneGroup = r.group;
        s.doc.addRedone(std::move(r));
        const UndoRecord* next = s.doc.redoList().newest();
        if (!next || !JoinsGroup(s, *next, g, doneKind, doneGroup)) break;
    }
    if (const auto* top = s.doc.redoList().newest(); top && top->kind == UndoKind::GroupBreak)
        s.doc.addRedone(s.doc.carryOut());
}

} // namespace scrivelle

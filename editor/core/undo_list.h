// Undo and redo records, and the bounded list that holds them.
#pragma once

#include "coords.h"
#include "selection_mode.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace scrivelle {

enum class UndoKind : std::uint8_t {
    Insert,          // typed or inserted text
    Paste,           // pasted text
    DeleteSelection, // a selection deleted
    Backspace,       // removed by Backspace
    ForwardDelete,   // removed by Delete or the delete-line key
    LineBreak,       // a line broken by Enter or Ctrl+N
    Indent,          // block indent
    Unindent,        // block unindent
    PasteBegin,      // marker before the records of one paste
    PasteEnd,        // marker after them
    GroupBreak,      // a keyboard caret move between two runs of edits
    ReplaceRun,      // Replace All: every replacement of the run in `run`
};

struct ReplaceRunData; // replace_run.h

// The group number of a group break. A break belongs to no edit: taking back
// the edit after it leaves the break in place. Edits are numbered from 1.
inline constexpr int kNoGroup = 0;

// One change. `start` and `end` span the text in the buffer: for the kinds
// that insert, what was inserted; for the kinds that delete, where the
// removed `text` stood. Line breaks inside `text` are CR LF. In column mode
// the span is a rectangle and `text` holds its lines joined by CR LF.
struct UndoRecord {
    UndoKind kind = UndoKind::Insert;
    SelectionMode mode = SelectionMode::Normal;
    Pos start;
    Pos end;
    std::string text;
    int group = kNoGroup;
    // Where caret and anchor stood before the change, so that taking it back
    // can restore the selection a deletion removed.
    Pos caretBefore;
    Pos anchorBefore;
    // Blanks that the change first added in front of `start` to reach a
    // caret standing beyond the end of its line (deletions only; insertions
    // include their padding in their span).
    int pad = 0;
    // Column inserts: the lines they touched as they were before (joined by
    // LF; a line of the buffer never holds one) and how many lines they
    // added at the end, so that taking them back restores the lines exactly.
    std::string linesBefore;
    int linesAdded = 0;
    // ReplaceRun: the replacements, shared by the record's moves between
    // the undo and the redo list.
    std::shared_ptr<const ReplaceRunData> run;
};

// A record that changes no text and only marks a place in the list: the
// ends of a paste, or a group break.
inline UndoRecord Marker(UndoKind kind)
{
    UndoRecord r;
    r.kind = kind;
    return r;
}

inline constexpr std::size_t kMaxUndo = 1024;

// A list of at most kMaxUndo records; adding to a full list drops the oldest.
class UndoList {
public:
    void push(UndoRecord r) {
        records_.push_back(std::move(r));
        while (records_.size() > kMaxUndo) records_.pop_front();
    }
    UndoRecord pop() {
        UndoRecord r = std::move(records_.back());
        records_.pop_back();
        return r;
    }
    const UndoRecord* newest() const { return records_.empty() ? nullptr : &records_.back(); }
    bool empty() const { return records_.empty(); }
    std::size_t size() const { return records_.size(); }
    void clear() { records_.clear(); }
    const UndoRecord& at(std::size_t i) const { return records_[i]; }

private:
    std::deque<UndoRecord> records_;
};

} // namespace scrivelle

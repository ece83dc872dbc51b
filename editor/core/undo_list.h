// Undo and redo records, and the bounded list that holds them.
#pragma once

#include "change.h"
#include "coords.h"
#include "selection_mode.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace scrivelle {

// What a record was made by; Undo and Redo group records by it and place
// the caret by it.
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
    ReplaceRun,      // Replace All: every replacement of the run
};

// The group number of a group break. A break belongs to no edit: taking back
// the edit after it leaves the break in place. Edits are numbered from 1.
inline constexpr int kNoGroup = 0;

// One record: the change, made by a command of `kind` in selection `mode`.
struct UndoRecord {
    UndoKind kind = UndoKind::Insert;
    SelectionMode mode = SelectionMode::Normal;
    Change change;
    int group = kNoGroup;
    // Where caret and anchor stood before the change, so that taking it back
    // can restore the selection a deletion removed.
    Pos caretBefore;
    Pos anchorBefore;
};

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

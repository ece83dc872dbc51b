// The script's text and what follows each change of it: the lines, the
// line-break style of the last load, the lowest line changed since the view
// last asked, and the undo and redo histories with their grouping.
//
// Every change of the text goes through here and notes itself in the changed
// range, so no line can change without the highlighter and the view hearing
// of it; from outside the lines can only be read.
#pragma once

#include "coords.h"
#include "line_buffer.h"
#include "undo_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivelle {

class Document {
public:
    Document() = default;
    Document(Document&&) = default;
    // Taking over another document's text and histories is a change of every
    // line, and reports itself so.
    Document& operator=(Document&& other);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const LineBuffer& lines() const { return lines_; }
    // The break a save writes between lines: CrLf until a load sets it from
    // the file read. Editing never changes it.
    LineBreakStyle lineBreakStyle() const { return style_; }

    // Changes of the text, as LineBuffer's set, insert, erase and clear.
    void setLine(LineNo n, std::string_view bytes)
    {
        lines_.set(n, bytes);
        noteChanged(n);
    }
    void insertLine(LineNo n, std::string_view bytes)
    {
        lines_.insert(n, bytes);
        noteChanged(n);
    }
    void eraseLines(LineNo n, int howMany = 1)
    {
        lines_.erase(n, howMany);
        noteChanged(n);
    }
    void clear()
    {
        lines_.clear();
        noteChanged(LineNo(1));
    }
    // Replaces the text by the lines read from a script file, with the
    // line-break style the file used. Loading into a document that has lines
    // also empties both histories; loading into one without lines keeps them.
    void load(LineBuffer lines, LineBreakStyle style);

    // The highlighter's line-end state of line n. Writing it is no change of
    // the text: it notes nothing and records nothing.
    void setLineState(LineNo n, std::uint8_t state) { lines_.setState(n, state); }

    // The lowest line changed since the last takeChangedFrom(), if any: the
    // lines before it are as they were, those from it on may have changed,
    // moved or gone. The view and the highlighter start their work there.
    std::optional<LineNo> changedFrom() const { return changedFrom_; }
    std::optional<LineNo> takeChangedFrom()
    {
        const std::optional<LineNo> r = changedFrom_;
        changedFrom_.reset();
        return r;
    }

    // The histories, newest record last.
    const UndoList& undoList() const { return undo_; }
    const UndoList& redoList() const { return redo_; }

    // Undo grouping: every record added between the outermost begin and end
    // shares one group number; the number advances when the outermost group
    // ends.
    void beginUndoGroup() { ++groupDepth_; }
    void endUndoGroup()
    {
        if (groupDepth_ > 0 && --groupDepth_ == 0) ++group_;
    }
    int currentGroup() const { return group_; }
    int groupDepth() const { return groupDepth_; }

    // Records a new change in the current group (a group break in none) and
    // empties the redo list, unless the record is a group break.
    void addUndo(UndoRecord&& r);
    // Undo and Redo move records from one list to the other. A record moved
    // takes the current group's number (a group break none); moving one back
    // to the undo list keeps the redo list as it is.
    UndoRecord takeUndo() { return undo_.pop(); }
    UndoRecord takeRedo() { return redo_.pop(); }
    void addUndone(UndoRecord&& r)
    {
        joinGroup(r);
        redo_.push(std::move(r));
    }
    void addRedone(UndoRecord&& r)
    {
        joinGroup(r);
        undo_.push(std::move(r));
    }

    // Aborts with a message naming the first rule the document breaks: the
    // line buffer's own bookkeeping, each history within its limit, group
    // numbers that never go down along a list (group breaks carry none),
    // paste markers in pairs, no undo group left open, and a changed range
    // within the text. Costs O(lines + records).
    void checkInvariant() const;

private:
    void noteChanged(LineNo n)
    {
        if (!changedFrom_ || n < *changedFrom_) changedFrom_ = n;
    }
    void joinGroup(UndoRecord& r) const { r.group = r.kind == UndoKind::GroupBreak ? kNoGroup : group_; }

    LineBuffer lines_;
    LineBreakStyle style_ = LineBreakStyle::CrLf;
    std::optional<LineNo> changedFrom_;
    UndoList undo_;
    UndoList redo_;
    int group_ = 1;
    int groupDepth_ = 0;
};

// Stops the program with a message naming the broken rule, so that a test or
// a fuzzer reports it with the state that broke it.
[[noreturn]] void InvariantBroken(const char* rule, const std::string& detail);

} // namespace scrivelle

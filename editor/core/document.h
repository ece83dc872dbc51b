// The script's text and what follows each change of it: the lines, the
// line-break style of the last load, the lowest line changed since the view
// last asked and how the lines moved since then, the bookmarks, and the undo
// and redo histories with their grouping.
//
// The document is the one place that changes the text. Each edit below
// changes the lines and records the change in the undo history in the same
// step, notes the lines it touched in the changed range (so the highlighter
// and the view hear of it) and moves the bookmarks with their lines. The
// raw line changes are private: only loading and Undo and Redo, which carry
// out a recorded change or its inverse, use them.
#pragma once

#include "change.h"
#include "coords.h"
#include "line_buffer.h"
#include "line_edits.h"
#include "selection_mode.h"
#include "undo_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

// What an edit is recorded as: the kind of command that made it, the
// selection mode it worked in, and where caret and anchor stood before it.
struct EditInfo {
    UndoKind kind = UndoKind::Insert;
    SelectionMode mode = SelectionMode::Normal;
    Pos caretBefore;
    Pos anchorBefore;
};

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

    // The ten bookmarks. Setting one changes no text; the edits move them
    // with the lines they stand on.
    std::array<std::optional<Pos>, 10> bookmarks;

    // ---- Edits: each changes the text and records itself ----
    // In the empty buffer the inserting edits make line 1 first.

    // Inserts stream text at `at`, first padding the line with blanks when
    // `at` stands beyond its end; the record spans the blanks too, so taking
    // it back restores the line exactly. Returns the end of the text.
    Pos insert(const EditInfo& info, Pos at, std::string_view text);
    // Inserts the lines of text one below the other at column at.col,
    // adding lines at the end as needed. Returns the position just after
    // the last piece.
    Pos insertColumn(const EditInfo& info, Pos at, std::string_view text);
    // Removes the text from a to b (limited to the text) and returns it;
    // nothing, and no record, when that is empty and no padding is asked
    // for. `pad` blanks are first added in front of a, to reach a caret
    // beyond the line's end; they belong to the change and go again when it
    // is taken back.
    std::string remove(const EditInfo& info, Pos a, Pos b, int pad = 0);
    // Removes the rectangle of lines topLeft.line .. bottomRight.line,
    // columns topLeft.col up to bottomRight.col, and returns its text.
    std::string removeColumn(const EditInfo& info, Pos topLeft, Pos bottomRight);
    // Puts each prefix in front of its line from `first` on (kind Indent)
    // or takes it from the line's start (kind Unindent).
    void changePrefixes(const EditInfo& info, LineNo first, std::vector<std::string> prefixes);
    // Replace All: every replacement of the run (replace_run.h) as one
    // change. Returns the position just after the last new text.
    Pos replaceRun(const EditInfo& info, std::shared_ptr<const ReplaceRunData> run);
    // A record that changes no text: the ends of a paste, or a group break.
    void addMarker(UndoKind kind, Pos caretBefore = {}, Pos anchorBefore = {});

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
    // How the lines moved, and which changed, since the last
    // takeLineEdits(): what marks on lines follow at once.
    LineEdits takeLineEdits()
    {
        LineEdits r = std::move(lineEdits_);
        lineEdits_ = LineEdits();
        return r;
    }

    // ---- The histories, newest record last ----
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

    // Undo and Redo move records from one list to the other. takeBack takes
    // the newest undo record off its list and carries out the inverse of its
    // change; carryOut takes the newest redo record off its list and carries
    // out its change again. Either returns the record, which the caller
    // hands back with addUndone or addRedone (a paste marker it may drop). A
    // record moved takes the current group's number (a group break none);
    // moving one back to the undo list keeps the redo list as it is.
    UndoRecord takeBack();
    UndoRecord carryOut();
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
    // paste markers in pairs, no undo group left open, a changed range
    // within the text and every bookmark on a line of it. Costs O(lines +
    // records).
    void checkInvariant() const;

private:
    // Tests that change lines behind the history's back, to see what
    // follows a change (the highlighter, the view), do so through this.
    friend struct RawLines;

    // A record of the change, made as `info` says.
    static UndoRecord record(const EditInfo& info, Change change);
    // Records a new change in the current group (a group break in none) and
    // empties the redo list, unless the record is a group break.
    void addUndo(UndoRecord&& r);
    void joinGroup(UndoRecord& r) const { r.group = r.kind == UndoKind::GroupBreak ? kNoGroup : group_; }
    void noteChanged(LineNo n)
    {
        if (!changedFrom_ || n < *changedFrom_) changedFrom_ = n;
    }

    // Carries out a change; the value is where it ends (the end of what an
    // insertion put in, the start of what a removal took out).
    Pos apply(Change& change);

    // The raw changes, for loading and for carrying out changes.
    void setLine(LineNo n, std::string_view bytes)
    {
        if (lines_.text(n) != bytes) lineEdits_.changed(n);
        lines_.set(n, bytes);
        noteChanged(n);
    }
    void insertLine(LineNo n, std::string_view bytes)
    {
        lines_.insert(n, bytes);
        noteChanged(n);
        lineEdits_.inserted(n);
    }
    void eraseLines(LineNo n, int howMany = 1)
    {
        lines_.erase(n, howMany);
        noteChanged(n);
        lineEdits_.erased(n, howMany);
    }
    void clear()
    {
        lines_.clear();
        noteChanged(LineNo(1));
        lineEdits_.replacedAll();
    }
    // In the empty buffer the first insertion makes line 1, unrecorded: the
    // empty text reads the same with no line and with one empty line.
    void makeFirstLine()
    {
        if (lines_.empty()) insertLine(LineNo(1), {});
    }
    // The lines (first, last] joined into line first, then `added` lines put
    // in after it: bookmarks below move with their lines, those on a joined
    // line go to line first.
    void moveMarks(LineNo first, LineNo last, int added);

    // The raw changes. Each runs under a Packing of the line buffer, so that
    // one that writes many lines keeps their bytes packed.
    Pos insertText(Pos p, std::string_view text);
    std::string removeText(Pos a, Pos b);
    Pos insertColumnText(Pos at, std::string_view text);
    std::string removeColumnText(Pos topLeft, Pos bottomRight);
    void restoreColumnLines(const ColumnInserted& c);
    void changeLinePrefixes(const PrefixesChanged& c);
    // Replace All (document_replace_run.cpp): `text`, split at LF, in place
    // of line n, returning how many lines it added; the run carried out over
    // the text it was found in, returning the position after its last new
    // text and noting where its lines lay in the file block (`places`); and
    // taken back, the lines noted there views of the block again.
    int setSplitLines(LineNo n, std::string_view text);
    Pos applyRun(const ReplaceRunData& run, std::shared_ptr<const RunBlockPlaces>& places);
    void revertRun(const ReplaceRunData& run, const RunBlockPlaces* places);

    LineBuffer lines_;
    LineBreakStyle style_ = LineBreakStyle::CrLf;
    std::optional<LineNo> changedFrom_;
    LineEdits lineEdits_;
    UndoList undo_;
    UndoList redo_;
    int group_ = 1;
    int groupDepth_ = 0;
};

// Stops the program with a message naming the broken rule, so that a test or
// a fuzzer reports it with the state that broke it.
[[noreturn]] void InvariantBroken(const char* rule, const std::string& detail);

} // namespace scrivelle

// The state that every editor command works on: the lines, the caret and the
// selection, the histories, the bookmarks and the little the core needs to
// know of the view.
#pragma once

#include "coords.h"
#include "line_buffer.h"
#include "selection_mode.h"
#include "undo_list.h"

#include <algorithm>
#include <array>
#include <optional>

namespace scrivelle {

class EditorState {
public:
    LineBuffer lines;
    LineBreakStyle lineBreakStyle = LineBreakStyle::CrLf;

    // The selection lies between anchor and caret; none when they are equal.
    Pos caret{1, 1};
    Pos anchor{1, 1};
    SelectionMode selectionMode = SelectionMode::Normal;
    bool insertMode = true;

    UndoList undoList;
    UndoList redoList;
    bool groupUndo = true; // eoGroupUndo

    std::array<std::optional<Pos>, 10> bookmarks;

    // The view, as far as commands need it: the first visible line, how many
    // lines fit, the first visible display column (a cell of the view, not a
    // character) and how many cells fit. The widget keeps them current;
    // ScrollCaretIntoView (caret_view.h) moves them after a command.
    LineNo topLine{1};
    int visibleLines = 20;
    DisplayCol leftColumn{1};
    int visibleColumns = 80;

    // Lowest line changed since the last call of takeChangedFrom(); the
    // highlighter and the view start their work there.
    std::optional<LineNo> changedFrom;

    // The selection's ends. In normal and line mode a column beyond the end
    // of its line counts as the column just after the line's last character,
    // so a caret standing beyond the end makes no selection of its own.
    Pos selectionBegin() const;
    Pos selectionEnd() const;
    bool hasSelection() const { return selectionBegin() != selectionEnd(); }
    // The position limited to the text: line 1 .. count (1 in the empty
    // buffer), column 1 .. length + 1.
    Pos clampToText(Pos p) const;
    // The position limited to where a caret may stand: line 1 .. count (1 in
    // the empty buffer), column 1 .. caretLimit of its line.
    Pos clampCaret(Pos p) const;
    // The last column the caret may take on line n: 1025, or just after the
    // line's last character when the line is longer than that.
    ColNo caretLimit(LineNo n) const { return ColNo(std::max(kMaxCaretCol.v, lineLength(n) + 1)); }
    // The last line that may stand at the top of the view: the view never
    // scrolls past the point where the last line is at its bottom.
    LineNo lastTopLine() const { return LineNo(std::max(1, lines.count() - std::max(1, visibleLines) + 1)); }
    int lineLength(LineNo n) const { return n.v >= 1 && n.v <= lines.count() ? lines.length(n) : 0; }

    void noteChanged(LineNo n) {
        if (!changedFrom || n < *changedFrom) changedFrom = n;
    }
    std::optional<LineNo> takeChangedFrom() {
        auto r = changedFrom;
        changedFrom.reset();
        return r;
    }

    // Undo grouping: every record made between the outermost begin and end
    // shares one group number.
    void beginUndoGroup() { ++groupDepth_; }
    void endUndoGroup() {
        if (groupDepth_ > 0 && --groupDepth_ == 0) ++group_;
    }
    int currentGroup() const { return group_; }
    int groupDepth() const { return groupDepth_; }
    // Adds a record of the current group (a group break of none); empties
    // the redo list unless it is a group break or a redo is being carried
    // out.
    void addUndo(UndoRecord r);
    bool redoing = false;

private:
    int group_ = 1;
    int groupDepth_ = 0;
};

// Opens an undo group for the lifetime of the object.
class UndoGroup {
public:
    explicit UndoGroup(EditorState& s) : s_(s) { s_.beginUndoGroup(); }
    ~UndoGroup() { s_.endUndoGroup(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    EditorState& s_;
};

} // namespace scrivelle

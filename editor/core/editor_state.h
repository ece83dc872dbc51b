// The state that every editor command works on: the document (the lines,
// the bookmarks and the histories), the caret and the selection, and the
// little the core needs to know of the view.
#pragma once

#include "coords.h"
#include "document.h"
#include "line_buffer.h"
#include "selection_mode.h"
#include "undo_list.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>

namespace scrivelle {

class EditorState {
public:
    // Every change of the text goes through the document.
    Document doc;
    const LineBuffer& lines() const { return doc.lines(); }

    // The selection lies between anchor and caret; none when they are equal.
    Pos caret{LineNo(1), ColNo(1)};
    Pos anchor{LineNo(1), ColNo(1)};
    SelectionMode selectionMode = SelectionMode::Normal;
    bool insertMode = true;

    bool groupUndo = true; // eoGroupUndo

    // The view, as far as commands need it: the first visible line, how many
    // lines fit, the first visible display column (a cell of the view, not a
    // character) and how many cells fit. The widget keeps them current;
    // ScrollCaretIntoView (caret_view.h) moves them after a command.
    LineNo topLine{1};
    int visibleLines = 20;
    DisplayCol leftColumn{1};
    int visibleColumns = 80;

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
    LineNo lastTopLine() const { return LineNo(std::max(1, lines().count() - std::max(1, visibleLines) + 1)); }
    int lineLength(LineNo n) const { return n.v >= 1 && n.v <= lines().count() ? lines().length(n) : 0; }

    // Aborts with a message naming the first rule the state breaks: the
    // caret within its limits, the anchor within the text (in column mode
    // within the caret's limits), the view's top line and left column from
    // 1, and the document's own rules (bookmarks on lines of the text among
    // them). Meant for the moments between
    // commands.
    void checkInvariant() const;
};

// In builds with assertions, checks the state when the command it guards
// ends, unless an undo group stays open around that command (one that runs
// inside another's group is checked when that one ends) or a failure is
// leaving it.
class CommandEndCheck {
public:
#ifdef NDEBUG
    explicit CommandEndCheck(const EditorState&) {}
#else
    explicit CommandEndCheck(const EditorState& s) : s_(s), failures_(std::uncaught_exceptions()) {}
    ~CommandEndCheck()
    {
        if (s_.doc.groupDepth() == 0 && std::uncaught_exceptions() == failures_) s_.checkInvariant();
    }

private:
    const EditorState& s_;
    int failures_;
#endif
};

// Opens an undo group for the lifetime of the object.
class UndoGroup {
public:
    explicit UndoGroup(Document& d) : d_(d) { d_.beginUndoGroup(); }
    explicit UndoGroup(EditorState& s) : UndoGroup(s.doc) {}
    ~UndoGroup() { d_.endUndoGroup(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    Document& d_;
};

} // namespace scrivelle

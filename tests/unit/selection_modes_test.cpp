// Where the selection modes meet the other commands: overwrite, Select all,
// dragging a block, and what Undo and Redo give back after a deletion or a
// block indent, in the normal, column and line modes alike.
#include "editor_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

using namespace scrivelle;
using fixture::Lines;
using fixture::Make;
using Text = std::vector<std::string>;

namespace {

constexpr SelectionMode kNormal = SelectionMode::Normal;
constexpr SelectionMode kColumn = SelectionMode::Column;
constexpr SelectionMode kLine = SelectionMode::Line;

const char* ModeName(SelectionMode m)
{
    switch (m) {
    case SelectionMode::Normal: return "normal";
    case SelectionMode::Column: return "column";
    case SelectionMode::Line: return "line";
    }
    return "?";
}

EditorState MakeSelected(std::initializer_list<std::string_view> lines, SelectionMode mode, Pos anchor, Pos caret)
{
    EditorState s = Make(lines);
    s.selectionMode = mode;
    s.anchor = anchor;
    s.caret = caret;
    return s;
}

void Type(EditorState& s, std::string_view text)
{
    for (char c : text) TypeChar(s, static_cast<unsigned char>(c));
}

// ---- Overwrite -------------------------------------------------------------------

// Whatever the selection mode, an overwritten character is the one under
// the caret; a caret at or beyond the end of its line inserts.
TEST(OverwriteInEveryMode, ReplacesOnlyTheCharacterUnderTheCaret)
{
    struct Case {
        Pos caret;
        Text after;
        Pos caretAfter;
    };
    const Case cases[] = {
        {At(2, 2), {"abc", "dxf", "ghi"}, At(2, 3)},
        {At(2, 1), {"abc", "xef", "ghi"}, At(2, 2)},
        {At(2, 3), {"abc", "dex", "ghi"}, At(2, 4)},
        {At(2, 4), {"abc", "defx", "ghi"}, At(2, 5)},
        {At(3, 6), {"abc", "def", "ghi  x"}, At(3, 7)},
    };
    for (const SelectionMode mode : {kNormal, kColumn, kLine}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << ModeName(mode) << " mode, caret " << c.caret.line.v << ":" << c.caret.col.v);
            EditorState s = MakeSelected({"abc", "def", "ghi"}, mode, c.caret, c.caret);
            s.insertMode = false;
            TypeChar(s, 'x');
            EXPECT_EQ(Lines(s), c.after);
            EXPECT_EQ(s.caret, c.caretAfter);
            EXPECT_FALSE(s.hasSelection());
            Undo(s);
            EXPECT_EQ(Lines(s), (Text{"abc", "def", "ghi"}));
            EXPECT_TRUE(s.doc.undoList().empty());
            s.checkInvariant();
        }
    }
}

// ---- Select all ------------------------------------------------------------------

TEST(SelectAllInEveryMode, SelectsEveryCharacterWithTheCaretAtTheEnd)
{
    struct Case {
        SelectionMode mode;
        std::initializer_list<std::string_view> lines;
        Pos caret;
        const char* copied;
    };
    const Case cases[] = {
        {kNormal, {"abcd", "ef", ""}, At(3, 1), "abcd\r\nef\r\n"},
        {kLine, {"abcd", "ef", ""}, At(3, 1), "abcd\r\nef\r\n\r\n"},
        // A rectangle as wide as the longest line, whichever line that is.
        {kColumn, {"abcd", "ef", ""}, At(3, 5), "abcd\r\nef\r\n"},
        {kColumn, {"ab", "cdef", "g"}, At(3, 5), "ab\r\ncdef\r\ng"},
        {kColumn, {"a\tb"}, At(1, 4), "a\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ModeName(c.mode));
        EditorState s = Make(c.lines, At(1, 2));
        s.selectionMode = c.mode;
        Execute(s, Command::ecSelectAll);
        EXPECT_EQ(s.anchor, At(1, 1));
        EXPECT_EQ(s.caret, c.caret);
        EXPECT_EQ(SelectedText(s), c.copied);
        s.checkInvariant();
    }
}

// ---- Dragging a block --------------------------------------------------------------

TEST(DropColumnBlock, InsideItselfChangesNothing)
{
    for (const bool copy : {false, true}) {
        for (const Pos target : {At(2, 3), At(1, 2), At(3, 5), At(1, 5), At(3, 2), At(2, 4)}) {
            SCOPED_TRACE(testing::Message() << (copy ? "copy" : "move") << " to " << target.line.v << ":" << target.col.v);
            EditorState s = MakeSelected({"abcdef", "ghijkl", "mnopqr"}, kColumn, At(1, 2), At(3, 5));
            DropSelection(s, target, copy);
            EXPECT_EQ(Lines(s), (Text{"abcdef", "ghijkl", "mnopqr"}));
            EXPECT_TRUE(s.doc.undoList().empty());
        }
    }
}

// The block lands where the drop mark stood in the text before the drop:
// moved to the right on its own lines, the columns it leaves close up in
// front of the mark.
TEST(DropColumnBlock, LandsWhereTheDropMarkWas)
{
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> lines;
        Pos anchor, caret, target;
        bool copy;
        Text after;
        Pos anchorAfter, caretAfter;
    };
    const Case cases[] = {
        {"right on its lines", {"abcdefgh", "ijklmnop"}, At(1, 2), At(2, 4), At(1, 7), false,
         {"adefbcgh", "ilmnjkop"}, At(1, 5), At(2, 7)},
        {"right, caret at the top", {"abcdefgh", "ijklmnop"}, At(2, 4), At(1, 2), At(2, 9), false,
         {"adefgh", "ilmnopbc", "      jk"}, At(2, 7), At(3, 9)},
        {"left on its lines", {"abcdefgh", "ijklmnop"}, At(1, 4), At(2, 6), At(2, 1), false,
         {"abcfgh", "deijknop", "lm"}, At(2, 1), At(3, 3)},
        {"below", {"abc", "def", "ghi", "jkl"}, At(1, 2), At(2, 3), At(3, 1), false,
         {"ac", "df", "bghi", "ejkl"}, At(3, 1), At(4, 2)},
        {"copied to the right", {"abcdefgh", "ijklmnop"}, At(1, 2), At(2, 4), At(1, 7), true,
         {"abcdefbcgh", "ijklmnjkop"}, At(1, 7), At(2, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorState s = MakeSelected(c.lines, kColumn, c.anchor, c.caret);
        const std::string block = SelectedText(s);
        const Text before = Lines(s);
        DropSelection(s, c.target, c.copy);
        EXPECT_EQ(Lines(s), c.after);
        EXPECT_EQ(s.anchor, c.anchorAfter);
        EXPECT_EQ(s.caret, c.caretAfter);
        EXPECT_EQ(SelectedText(s), block);
        s.checkInvariant();
        Undo(s);
        EXPECT_EQ(Lines(s), before);
    }
}

// A drop is an undo group of its own: it joins neither the typing before
// it nor the typing after it, whether it moves or copies.
TEST(DropUndo, IsOneStepOfItsOwn)
{
    for (const SelectionMode mode : {kNormal, kColumn, kLine}) {
        for (const bool copy : {false, true}) {
            SCOPED_TRACE(testing::Message() << ModeName(mode) << (copy ? " copy" : " move"));
            EditorState s = Make({"one", "two", "three"}, At(3, 6));
            Type(s, "!?");
            s.selectionMode = mode;
            s.anchor = At(1, 1);
            s.caret = At(1, 3);
            const Text typed = Lines(s);
            DropSelection(s, At(3, 8), copy);
            const Text dropped = Lines(s);
            ASSERT_NE(dropped, typed);
            SetCaret(s, At(1, 1)); // a click: no break of its own
            Type(s, "#");
            Undo(s);
            EXPECT_EQ(Lines(s), dropped);
            Undo(s);
            EXPECT_EQ(Lines(s), typed);
            Undo(s);
            EXPECT_EQ(Lines(s), (Text{"one", "two", "three"}));
            // And forward again, one step each.
            Redo(s);
            EXPECT_EQ(Lines(s), typed);
            Redo(s);
            EXPECT_EQ(Lines(s), dropped);
            s.checkInvariant();
        }
    }
}

// ---- Undo and Redo -----------------------------------------------------------------

// A deleted selection comes back selected with the caret at its end, in
// every mode and whichever way it was selected.
TEST(UndoOfADeletedSelection, PutsItBackWithTheCaretAtItsEnd)
{
    struct Case {
        SelectionMode mode;
        Pos anchor, caret;
        Pos anchorAfter, caretAfter;
    };
    const Case cases[] = {
        {kNormal, At(1, 2), At(3, 2), At(1, 2), At(3, 2)},
        {kNormal, At(3, 2), At(1, 2), At(1, 2), At(3, 2)},
        {kColumn, At(1, 2), At(3, 4), At(1, 2), At(3, 4)},
        {kColumn, At(3, 4), At(1, 2), At(1, 2), At(3, 4)},
        {kColumn, At(1, 4), At(3, 2), At(1, 2), At(3, 4)},
        {kColumn, At(3, 2), At(1, 4), At(1, 2), At(3, 4)},
        {kLine, At(2, 3), At(3, 2), At(2, 3), At(3, 2)},
        {kLine, At(3, 2), At(2, 3), At(2, 3), At(3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ModeName(c.mode) << " from " << c.anchor.line.v << ":" << c.anchor.col.v
                                        << " to " << c.caret.line.v << ":" << c.caret.col.v);
        EditorState s = MakeSelected({"abcd", "efgh", "ijkl", "mnop"}, c.mode, c.anchor, c.caret);
        const std::string selected = SelectedText(s);
        Execute(s, Command::ecDeleteChar);
        ASSERT_NE(Lines(s), (Text{"abcd", "efgh", "ijkl", "mnop"}));
        Undo(s);
        EXPECT_EQ(Lines(s), (Text{"abcd", "efgh", "ijkl", "mnop"}));
        EXPECT_EQ(s.anchor, c.anchorAfter);
        EXPECT_EQ(s.caret, c.caretAfter);
        EXPECT_EQ(SelectedText(s), selected);
        s.checkInvariant();
    }
}

// Redo of a block indent or unindent leaves the selection the command
// left, as Undo gives back the one before it, so the next indent acts on
// the same lines.
TEST(RedoOfABlockIndent, GivesBackTheSelectionTheIndentLeft)
{
    struct Case {
        const char* name;
        Command command;
        SelectionMode mode;
        std::initializer_list<std::string_view> lines;
        Pos anchor, caret;
    };
    const Case cases[] = {
        {"indent", Command::ecBlockIndent, kNormal, {"a", "b", "c"}, At(1, 1), At(2, 2)},
        {"indent from the caret up", Command::ecBlockIndent, kNormal, {"ab", "cd", "e"}, At(3, 1), At(1, 2)},
        {"indent in column mode", Command::ecBlockIndent, kColumn, {"abc", "def"}, At(1, 2), At(2, 3)},
        {"indent in line mode", Command::ecBlockIndent, kLine, {"abc", "def"}, At(1, 2), At(2, 3)},
        {"unindent", Command::ecBlockUnindent, kNormal, {"        a", "    b", "\tc"}, At(1, 3), At(3, 2)},
        {"unindent from the caret up", Command::ecBlockUnindent, kNormal, {"  \tx", "          y"}, At(2, 11), At(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorState s = MakeSelected(c.lines, c.mode, c.anchor, c.caret);
        Execute(s, c.command);
        const Text done = Lines(s);
        const Pos anchor = s.anchor, caret = s.caret;
        ASSERT_TRUE(s.hasSelection());
        Undo(s);
        EXPECT_EQ(s.anchor, c.anchor);
        EXPECT_EQ(s.caret, c.caret);
        Redo(s);
        EXPECT_EQ(Lines(s), done);
        EXPECT_EQ(s.anchor, anchor);
        EXPECT_EQ(s.caret, caret);
        s.checkInvariant();
        // Undo and Redo once more give the same.
        Undo(s);
        Redo(s);
        EXPECT_EQ(s.anchor, anchor);
        EXPECT_EQ(s.caret, caret);
    }
}

TEST(RedoOfABlockIndent, ASecondIndentAfterUndoAndRedoIndentsAgain)
{
    EditorState s = MakeSelected({"a", "b", "c"}, kNormal, At(1, 1), At(2, 2));
    Execute(s, Command::ecBlockIndent);
    Undo(s);
    Redo(s);
    Execute(s, Command::ecBlockIndent);
    EXPECT_EQ(Lines(s), (Text{"                a", "                b", "c"}));
}

} // namespace

// Bookmarks follow the lines they stand on: lines inserted above push them
// down, a mark on a line that goes with a deletion lands on the line the
// deletion leaves at its place, and taking an edit back never leaves one
// past the last line.
#include "editor_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace scrivelle;
using fixture::Make;

namespace {

struct MarkCase {
    const char* what;
    std::function<void(EditorState&)> edit;
    std::array<int, 6> after; // the line of marks 0..5 (set on lines 1..6)
};

void Select(EditorState& s, Pos anchor, Pos caret)
{
    SetCaret(s, anchor);
    SetCaret(s, caret, true);
}

TEST(Bookmarks, FollowTheirLinesThroughDeletionsAndInsertions)
{
    const MarkCase cases[] = {
        {"delete line 3", [](EditorState& s) { SetCaret(s, At(3, 1)); Execute(s, Command::ecDeleteLine); },
         {1, 2, 3, 3, 4, 5}},
        {"delete lines 2 to 4 as a selection",
         [](EditorState& s) { Select(s, At(2, 1), At(5, 1)); Execute(s, Command::ecDeleteChar); }, {1, 2, 2, 2, 2, 3}},
        {"delete from inside line 2 to inside line 5",
         [](EditorState& s) { Select(s, At(2, 2), At(5, 2)); Execute(s, Command::ecDeleteChar); }, {1, 2, 2, 2, 2, 3}},
        {"delete the lines 2 to 3 in line mode",
         [](EditorState& s) {
             Execute(s, Command::ecLineSelect);
             Select(s, At(2, 1), At(3, 1));
             Execute(s, Command::ecDeleteChar);
         },
         {1, 2, 2, 2, 3, 4}},
        {"delete the last two lines in line mode",
         [](EditorState& s) {
             Execute(s, Command::ecLineSelect);
             Select(s, At(5, 1), At(6, 1));
             Execute(s, Command::ecDeleteChar);
         },
         {1, 2, 3, 4, 4, 4}},
        {"join line 4 with 5", [](EditorState& s) { SetCaret(s, At(4, 3)); Execute(s, Command::ecDeleteChar); },
         {1, 2, 3, 4, 4, 5}},
        {"Backspace at the start of line 2",
         [](EditorState& s) { SetCaret(s, At(2, 1)); Execute(s, Command::ecDeleteLastChar); }, {1, 1, 2, 3, 4, 5}},
        {"select all and delete",
         [](EditorState& s) { Execute(s, Command::ecSelectAll); Execute(s, Command::ecDeleteChar); },
         {1, 1, 1, 1, 1, 1}},
        {"two lines inserted in line 3",
         [](EditorState& s) { SetCaret(s, At(3, 2)); ReplaceSelection(s, "x\r\ny\r\nz"); }, {1, 2, 3, 6, 7, 8}},
        // A mark stays on the line where lines were inserted, even at its start.
        {"a line broken at line 1", [](EditorState& s) { SetCaret(s, At(1, 1)); Execute(s, Command::ecLineBreak); },
         {1, 3, 4, 5, 6, 7}},
        // The marks that a deletion gathered on one line stay together when
        // it is taken back.
        {"delete line 3, undo", [](EditorState& s) {
             SetCaret(s, At(3, 1));
             Execute(s, Command::ecDeleteLine);
             Undo(s);
         },
         {1, 2, 3, 3, 5, 6}},
        {"insert two lines, undo", [](EditorState& s) {
             SetCaret(s, At(3, 2));
             ReplaceSelection(s, "x\r\ny\r\nz");
             Undo(s);
         },
         {1, 2, 3, 4, 5, 6}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditorState s = Make({"l1", "l2", "l3", "l4", "l5", "l6"});
        for (int i = 0; i < 6; ++i) s.doc.bookmarks[std::size_t(i)] = At(i + 1, 2);
        c.edit(s);
        s.checkInvariant();
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "bookmark " << i);
            ASSERT_TRUE(s.doc.bookmarks[std::size_t(i)]);
            EXPECT_EQ(s.doc.bookmarks[std::size_t(i)]->line, LineNo(c.after[std::size_t(i)]));
        }
    }
}

// A column paste that runs past the last line adds lines; taking it back
// restores the text exactly, and a bookmark set on one of the added lines
// stays within the text.
TEST(Bookmarks, StayWithinTheTextWhenAColumnInsertThatAddedLinesIsTakenBack)
{
    const struct {
        const char* what;
        std::initializer_list<std::string_view> lines;
        Pos at;
        int markLine;
        int markAfterUndo;
    } cases[] = {
        {"on the last line added", {"ab", "cd"}, At(2, 2), 4, 2},
        {"on the first line added", {"ab", "cd"}, At(2, 2), 3, 2},
        {"on a line it changed", {"ab", "cd"}, At(2, 2), 2, 2},
        {"into the empty buffer", {}, At(1, 1), 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorState s = Make(c.lines, c.at);
        MemoryClipboard clipboard;
        clipboard.put(ClipboardContent{"1\r\n2\r\n3", SelectionMode::Column, true});
        PasteClipboard(s, clipboard);
        ASSERT_GE(s.lines().count(), c.markLine);
        s.doc.bookmarks[7] = At(c.markLine, 1);
        s.checkInvariant();
        Undo(s);
        s.checkInvariant();
        // The text is as it was, the empty buffer left with one empty line.
        std::vector<std::string> before(c.lines.begin(), c.lines.end());
        if (before.empty()) before.emplace_back();
        EXPECT_EQ(fixture::Lines(s), before);
        ASSERT_TRUE(s.doc.bookmarks[7]);
        EXPECT_EQ(s.doc.bookmarks[7]->line, LineNo(c.markAfterUndo));
    }
}

} // namespace

// Faults that the fuzz targets in tests/fuzz found, each kept as the
// smallest case that shows it.
#include "editor_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace scrivelle {
namespace {

using fixture::Lines;
using fixture::Make;

// Typing into the empty buffer with the caret beyond column 1 pads the new
// line with blanks; Undo must take the blanks back with the character.
TEST(FuzzRegressions, UndoOfTypingPastTheEndOfTheEmptyBufferRemovesThePadding)
{
    EditorState s;
    SetCaret(s, At(1, 3));
    TypeChar(s, 'x');
    ASSERT_EQ(Lines(s), std::vector<std::string>{"  x"});
    Undo(s);
    EXPECT_EQ(WholeText(s), "");
    Redo(s);
    EXPECT_EQ(Lines(s), std::vector<std::string>{"  x"});
}

// Moving whole lines down in line mode: the drop column is no column of the
// dropped lines, and the anchor must stay within its line.
TEST(FuzzRegressions, LineModeDropKeepsTheAnchorWithinItsLine)
{
    EditorState s = Make({"x", "", "", "abcdef"});
    s.selectionMode = SelectionMode::Line;
    s.anchor = At(1, 1);
    s.caret = At(2, 1);
    DropSelection(s, At(4, 5), false);
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"", "x", "", "abcdef"}));
    EXPECT_LE(s.anchor.col.v, s.lineLength(s.anchor.line) + 1);
    EXPECT_EQ(s.anchor, At(2, 1));
}

// Block indent moves the selection's ends with the text, but never past the
// last column the caret may reach.
TEST(FuzzRegressions, BlockIndentKeepsTheCaretWithinTheLastColumn)
{
    EditorState s = Make({"ab", "cd"});
    s.anchor = At(1, 1);
    s.caret = At(2, 1020);
    Execute(s, Command::ecBlockIndent);
    ASSERT_EQ(Lines(s), (std::vector<std::string>{"        ab", "        cd"}));
    EXPECT_LE(s.caret.col.v, kMaxCaretCol.v);

    s.selectionMode = SelectionMode::Column;
    SetAnchor(s, At(2, 1025));
    SetCaret(s, At(1, 1), true);
    Execute(s, Command::ecBlockIndent);
    EXPECT_LE(s.anchor.col.v, kMaxCaretCol.v);
}

// Redo of an unindent shortens the lines again; the caret that Undo put back
// at the end of the longer line must not be left beyond the last column.
TEST(FuzzRegressions, RedoOfUnindentKeepsTheCaretWithinTheLastColumn)
{
    EditorState s = Make({std::string(8, ' ') + std::string(1017, 'x')});
    s.anchor = At(1, 1);
    s.caret = At(1, 1026);
    Execute(s, Command::ecBlockUnindent);
    ASSERT_EQ(s.lineLength(LineNo(1)), 1017);
    Undo(s);
    Redo(s);
    ASSERT_EQ(s.lineLength(LineNo(1)), 1017);
    EXPECT_LE(s.caret.col.v, kMaxCaretCol.v);
}

// A column paste at the column after a line of 1025 characters ends on a
// new, empty line, where that column is beyond the last one the caret may
// reach.
TEST(FuzzRegressions, ColumnPasteAfterALongLineKeepsTheCaretWithinTheLastColumn)
{
    EditorState s = Make({std::string(1025, 'x')});
    s.selectionMode = SelectionMode::Column;
    s.caret = s.anchor = At(1, 1026);
    MemoryClipboard clipboard;
    clipboard.content = ClipboardContent{"\r\n", SelectionMode::Normal, false};
    PasteClipboard(s, clipboard);
    ASSERT_EQ(s.lines().count(), 2);
    EXPECT_LE(s.caret.col.v, std::max(kMaxCaretCol.v, s.lineLength(s.caret.line) + 1));
}

// A column drop behind a line longer than the horizontal extent ends on a
// shorter line, where the drop column is beyond the caret's limit.
TEST(FuzzRegressions, ColumnDropAfterALongLineKeepsTheCaretWithinTheLastColumn)
{
    EditorState s = Make({std::string(1027, 'x'), ""});
    s.selectionMode = SelectionMode::Column;
    s.anchor = At(1, 1);
    s.caret = At(2, 1);
    DropSelection(s, At(1, 1026), true);
    EXPECT_LE(s.caret.col.v, std::max(kMaxCaretCol.v, s.lineLength(s.caret.line) + 1));
}

// A full chunk of lines that splits on an insert into its upper half, while
// the chunk after it has a known first line: every line must still be found.
TEST(FuzzRegressions, InsertThatSplitsAFullChunkKeepsEveryLine)
{
    LineBuffer b;
    std::vector<std::string> model;
    const auto insert = [&](int at, const std::string& text) {
        b.insert(LineNo(at), text);
        model.insert(model.begin() + (at - 1), text);
    };
    for (int i = 0; i < 2048; ++i) insert(i + 1, "a" + std::to_string(i));
    insert(2049, "b");                                          // splits into two chunks
    for (int i = 0; i < 1024; ++i) insert(2, "c" + std::to_string(i)); // the first is full again
    ASSERT_EQ(b.text(b.last()), model.back());                  // every chunk's first line known
    insert(2000, "d");                                          // splits the first chunk again
    for (int n = 1; n <= b.count(); n += 97) ASSERT_EQ(b.text(LineNo(n)), model[std::size_t(n - 1)]) << "line " << n;
    ASSERT_EQ(b.count(), static_cast<int>(model.size()));
}

} // namespace
} // namespace scrivelle

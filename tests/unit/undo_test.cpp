// Undo and redo: what one step takes back and does again.
#include "editor_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <random>

using namespace scrivelle;
using fixture::Lines;
using fixture::Make;
using Text = std::vector<std::string>;

namespace {

void Type(EditorState& s, std::string_view text)
{
    for (char c : text) TypeChar(s, static_cast<unsigned char>(c));
}

int UndosUntilEmpty(EditorState& s)
{
    int n = 0;
    while (!s.doc.undoList().empty() && n < 100) {
        Undo(s);
        ++n;
    }
    return n;
}

TEST(UndoGrouping, TypedRunIsOneStep)
{
    EditorState s = Make({""});
    Type(s, "abc");
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{""}));
}

TEST(UndoGrouping, KeyboardCaretMoveBreaksTheRun)
{
    EditorState s = Make({""});
    Type(s, "ab");
    Execute(s, Command::ecLeft);
    Type(s, "c");
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{""}));
}

// Script ab, caret at line 1, column 1: type 12, a caret key, one edit,
// Undo, type 4, Undo. The first Undo takes back the edit alone; the caret
// key's break stays, so the second takes back only the 4.
struct BreakCase {
    const char* name;
    Command move;
    Command edit; // ecNone: type a 3
    Text edited;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }


class BreakStaysAfterUndo : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakStaysAfterUndo, NextTypingStartsARunOfItsOwn)
{
    const BreakCase& c = GetParam();
    EditorState s = Make({"ab"});
    Type(s, "12");
    Execute(s, c.move);
    if (c.edit == Command::ecNone) Type(s, "3");
    else Execute(s, c.edit);
    ASSERT_EQ(Lines(s), c.edited);
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"12ab"}));
    Type(s, "4");
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"12ab"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
}

INSTANTIATE_TEST_SUITE_P(
    CaretKeys, BreakStaysAfterUndo,
    testing::Values(BreakCase{"LeftThenTyping", Command::ecLeft, Command::ecNone, {"132ab"}},
                    BreakCase{"EndThenTyping", Command::ecLineEnd, Command::ecNone, {"12ab3"}},
                    BreakCase{"LeftThenEnter", Command::ecLeft, Command::ecLineBreak, {"1", "2ab"}},
                    BreakCase{"LeftThenBackspace", Command::ecLeft, Command::ecDeleteLastChar, {"2ab"}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(UndoGrouping, MouseClickDoesNotBreakTheRun)
{
    EditorState s = Make({"xy"});
    Type(s, "ab");
    SetCaret(s, At(1, 1)); // a click
    Type(s, "c");
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"xy"}));
}

TEST(UndoGrouping, ReplaceSelectionInsertionsJoinTypedRun)
{
    EditorState s = Make({"x"}, At(1, 2));
    Type(s, "ab");
    SetSelectionStart(s, CharIndex(0));
    ReplaceSelection(s, "with(self) {\r\n");
    EXPECT_EQ(Lines(s), (Text{"with(self) {", "xab"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"x"}));
}

TEST(UndoGrouping, BackspaceRunIsOneStepApartFromTyping)
{
    EditorState s = Make({""});
    Type(s, "abcd");
    Execute(s, Command::ecDeleteLastChar);
    Execute(s, Command::ecDeleteLastChar);
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"abcd"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{""}));
}

TEST(UndoGrouping, PasteIsAlwaysAStepOfItsOwn)
{
    MemoryClipboard clip;
    clip.content = ClipboardContent{"P", SelectionMode::Normal, false};
    EditorState s = Make({""});
    Type(s, "ab");
    PasteClipboard(s, clip);
    PasteClipboard(s, clip);
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"abP"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
}

TEST(UndoGrouping, PasteOverSelectionUndoesBoth)
{
    MemoryClipboard clip;
    clip.content = ClipboardContent{"X\r\nY", SelectionMode::Normal, false};
    EditorState s = Make({"abcd"}, At(1, 4));
    s.anchor = At(1, 2);
    PasteClipboard(s, clip);
    EXPECT_EQ(Lines(s), (Text{"aX", "Yd"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"abcd"}));
    EXPECT_EQ(SelectedText(s), "bc"); // the deleted selection comes back selected
    EXPECT_EQ(s.caret, At(1, 4));
    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"aX", "Yd"}));
}

TEST(UndoGrouping, IndentNeverJoinsItsNeighbours)
{
    EditorState s = Make({"a", "b"});
    s.anchor = At(1, 1);
    s.caret = At(2, 2);
    Execute(s, Command::ecBlockIndent);
    Execute(s, Command::ecBlockIndent);
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"        a", "        b"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"a", "b"}));
}

TEST(UndoGrouping, ArrowsDoNotPileUpBreaks)
{
    EditorState s = Make({""});
    Type(s, "ab");
    Execute(s, Command::ecLeft);
    Execute(s, Command::ecRight);
    Execute(s, Command::ecLeft);
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{""}));
}

TEST(UndoGrouping, CaretPlacementAfterUndo)
{
    EditorState s = Make({"abc", "def"}, At(1, 3));
    Execute(s, Command::ecDeleteChar); // removes c, caret stays
    Undo(s);
    EXPECT_EQ(s.caret, At(1, 3)); // before the restored text
    Execute(s, Command::ecDeleteLastChar); // removes b
    Undo(s);
    EXPECT_EQ(s.caret, At(1, 3)); // after the restored text
    Execute(s, Command::ecDeleteLine);
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"abc", "def"}));
    EXPECT_EQ(s.caret, At(1, 1));
}

TEST(Redo, DoesAgainWhatOneUndoTookBack)
{
    EditorState s = Make({""});
    Type(s, "ab");
    Execute(s, Command::ecLeft);
    Type(s, "c");
    Undo(s);
    Undo(s);
    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"acb"}));
    Redo(s); // nothing left
    EXPECT_EQ(Lines(s), (Text{"acb"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
}

TEST(Redo, LeavesTheBreakBeforeTheRedoneEdit)
{
    EditorState s = Make({"ab"});
    Type(s, "12");
    Execute(s, Command::ecLeft);
    Type(s, "3");
    Undo(s);
    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"132ab"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"12ab"}));
    Type(s, "4");
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"12ab"}));
}

// A join by kind that reaches a record of an undo group takes the whole
// group: here a cut, then a paste over a selection (its deletion and its
// paste share one group). Undo needs two steps, as the paste's markers
// end it; the first Redo does the cut again, joins the paste's deletion by
// kind, and then its paste as well.
TEST(Redo, NeverStopsInsideAGroup)
{
    MemoryClipboard clip;
    EditorState s = Make({"abc"}, At(1, 3));
    s.anchor = At(1, 2);
    CutSelection(s, clip); // b
    ASSERT_EQ(Lines(s), (Text{"ac"}));
    s.anchor = At(1, 2);
    s.caret = At(1, 3);
    clip.content = ClipboardContent{"P", SelectionMode::Normal, false};
    PasteClipboard(s, clip); // over c
    ASSERT_EQ(Lines(s), (Text{"aP"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"ac"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"abc"}));
    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"aP"}));
    EXPECT_TRUE(s.doc.redoList().empty());
}

TEST(Redo, NewEditEmptiesTheRedoList)
{
    EditorState s = Make({""});
    Type(s, "ab");
    Undo(s);
    EXPECT_FALSE(s.doc.redoList().empty());
    Execute(s, Command::ecLineEnd); // a group break leaves it
    EXPECT_FALSE(s.doc.redoList().empty());
    Type(s, "x");
    EXPECT_TRUE(s.doc.redoList().empty());
    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"x"}));
}

TEST(UndoLimit, The1025thRecordPushesOutTheOldest)
{
    EditorState s = Make({""});
    Type(s, std::string(1025, 'a'));
    EXPECT_EQ(s.doc.undoList().size(), kMaxUndo);
    EXPECT_EQ(UndosUntilEmpty(s), 1);
    // The first character's record was dropped, so it stays.
    EXPECT_EQ(Lines(s), (Text{"a"}));
}

TEST(FreshState, NoHistoryInsertModeNormalSelectionCrLfBreaks)
{
    // What the editor holds until a load succeeds: the program's start
    // without a script, or with one that cannot be read. (What a load does
    // to the histories is tested with real files in the operations' tests.)
    EditorState s;
    EXPECT_TRUE(s.doc.undoList().empty());
    EXPECT_TRUE(s.doc.redoList().empty());
    EXPECT_EQ(s.doc.lineBreakStyle(), LineBreakStyle::CrLf);
    EXPECT_TRUE(s.insertMode);
    EXPECT_EQ(s.selectionMode, SelectionMode::Normal);
}

// Any sequence of edits, taken back completely, gives back the text it
// started from; done again completely, gives the edited text.
TEST(UndoProperty, UndoAllAndRedoAllAfterRandomEdits)
{
    std::mt19937 rng(12345);
    const Command edits[] = {
        Command::ecLineBreak, Command::ecInsertLine, Command::ecDeleteLastChar, Command::ecDeleteChar,
        Command::ecDeleteLine, Command::ecDeleteEOL, Command::ecDeleteLastWord, Command::ecDeleteWord,
        Command::ecBlockIndent, Command::ecBlockUnindent, Command::ecLeft, Command::ecSelRight,
        Command::ecSelDown, Command::ecUp, Command::ecLineEnd, Command::ecSelWordLeft, Command::ecPaste,
        Command::ecCut, Command::ecToggleMode, Command::ecColumnSelect, Command::ecLineSelect,
        Command::ecNormalSelect, Command::ecSelectAll,
    };
    for (int round = 0; round < 1000; ++round) {
        EditorState s = Make({"  if (a) {", "\tb = 'x';", "", "}"});
        MemoryClipboard clip;
        clip.content = ClipboardContent{"p\r\nq", SelectionMode::Normal, false};
        const Ports ports{&clip, nullptr};
        const std::string original = WholeText(s);
        std::string log; // what was done, shown when a round fails
        for (int step = 0; step < 25; ++step) {
            const int what = static_cast<int>(rng() % 40);
            if (what < 10) {
                const char c = "ab \t(x"[rng() % 6];
                TypeChar(s, static_cast<unsigned char>(c));
                log += std::string("type ") + c + "\n";
            } else if (what < 14) {
                const Pos p = At(1 + static_cast<int>(rng() % 6), 1 + static_cast<int>(rng() % 14));
                const bool keep = rng() % 2 == 0;
                SetCaret(s, p, keep);
                log += "caret " + std::to_string(p.line.v) + "," + std::to_string(p.col.v) + (keep ? " keep\n" : "\n");
            } else {
                const Command c = edits[rng() % std::size(edits)];
                Execute(s, c, ports);
                log += "command " + std::to_string(static_cast<int>(c)) + "\n";
            }
            s.checkInvariant();
            for (int n = 1; n <= s.lines().count(); ++n) {
                const auto line = s.lines().text(LineNo(n));
                ASSERT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
            }
            ASSERT_GE(s.caret.line.v, 1);
            ASSERT_LE(s.caret.line.v, std::max(1, s.lines().count()));
            ASSERT_LE(s.caret.col.v, 1025);
            if (s.selectionMode != SelectionMode::Column) {
                ASSERT_EQ(s.anchor, s.clampToText(s.anchor)) << "round " << round << " step " << step;
            }
        }
        const std::string edited = WholeText(s);
        UndosUntilEmpty(s);
        ASSERT_EQ(WholeText(s), original) << "round " << round << "\n" << log;
        for (int n = 0; n < 100 && !s.doc.redoList().empty(); ++n) Redo(s);
        ASSERT_EQ(WholeText(s), edited) << "round " << round << "\n" << log;
    }
}

} // namespace

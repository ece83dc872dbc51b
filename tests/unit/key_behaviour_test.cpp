// The editing keys: state in, command, state out.
#include "editor_fixture.h"

#include "core/command_keys.h"
#include "core/key_table.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <gtest/gtest.h>

using namespace scrivelle;
using fixture::Lines;
using fixture::Make;
using Text = std::vector<std::string>;

namespace {

// One row of the key table: the lines and caret before a command, and both after it. Copying a row
// copies only the handle of the `before` list, not its elements, so the rows must outlive the
// tests that use them; kKeyCases does, as it lives at namespace scope.
struct KeyCase {
    const char* name;
    std::initializer_list<std::string_view> before;
    // Line first, then column, both counted from 1. A column counts characters, so a tab takes one
    // column, and a caret just after "ab" stands at column 3.
    Pos caret;
    Command command;
    Text after;
    Pos caretAfter;
};

// GoogleTest finds this by its argument type and prints the row's name in place of its raw bytes.
void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.name; }

class KeyBehaviour : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyBehaviour, ChangesTextAndCaret)
{
    const KeyCase& k = GetParam();
    EditorState s = Make(k.before, k.caret);
    Execute(s, k.command);
    EXPECT_EQ(Lines(s), k.after);
    EXPECT_EQ(s.caret, k.caretAfter);
    // The caret check alone would miss an anchor left behind, which would make the next key act on
    // a selection.
    EXPECT_FALSE(s.hasSelection());
}

const KeyCase kKeyCases[] = {
    // Enter
    {"EnterOnEmptyLineTakesIndentOfLineAbove", {"\tx", ""}, At(2, 1), Command::ecLineBreak, {"\tx", "", ""}, At(3, 9)},
    {"EnterOnEmptyLineWithNothingAbove", {""}, At(1, 4), Command::ecLineBreak, {"", ""}, At(2, 1)},
    {"EnterInEmptyBufferMakesTwoLines", {}, At(1, 1), Command::ecLineBreak, {"", ""}, At(2, 1)},
    {"EnterAtEndCopiesLeadingTab", {"\tab"}, At(1, 4), Command::ecLineBreak, {"\tab", "\t"}, At(2, 2)},
    {"EnterBeyondEndCopiesWhitespaceNoPadding", {"  ab"}, At(1, 9), Command::ecLineBreak, {"  ab", "  "}, At(2, 3)},
    {"EnterAtColumnOneOpensLineAbove", {"  ab"}, At(1, 1), Command::ecLineBreak, {"", "  ab"}, At(2, 1)},
    {"EnterInsideTabLineIndentsWithBlanks", {"\tabc"}, At(1, 3), Command::ecLineBreak, {"\ta", "        bc"}, At(2, 9)},
    {"EnterInsideUnindentedLine", {"abc"}, At(1, 2), Command::ecLineBreak, {"a", "bc"}, At(2, 1)},
    // Ctrl+N
    {"InsertLineAtEndCopiesNoWhitespace", {"\tab"}, At(1, 4), Command::ecInsertLine, {"\tab", ""}, At(1, 4)},
    {"InsertLineInsideKeepsCaret", {"  abc"}, At(1, 4), Command::ecInsertLine, {"  a", "  bc"}, At(1, 4)},
    // Backspace
    {"BackspaceDeletesCharBefore", {"abc"}, At(1, 3), Command::ecDeleteLastChar, {"ac"}, At(1, 2)},
    {"BackspaceAtColumnOneJoins", {"ab", "cd"}, At(2, 1), Command::ecDeleteLastChar, {"abcd"}, At(1, 3)},
    {"BackspaceAtStartOfTextDoesNothing", {"ab"}, At(1, 1), Command::ecDeleteLastChar, {"ab"}, At(1, 1)},
    {"BackspaceBeyondEndMovesToEnd", {"ab"}, At(1, 7), Command::ecDeleteLastChar, {"ab"}, At(1, 3)},
    {"BackspaceOnEmptyLineGoesUnderShallowerIndent", {"  x", "        y", ""}, At(3, 9), Command::ecDeleteLastChar, {"  x", "        y", ""}, At(3, 3)},
    {"BackspaceOnEmptyLineWithNoShallowerLine", {"    x", ""}, At(2, 3), Command::ecDeleteLastChar, {"    x", ""}, At(2, 1)},
    {"BackspaceUnindentsToLineAbove", {"  a", "      b"}, At(2, 7), Command::ecDeleteLastChar, {"  a", "  b"}, At(2, 3)},
    {"BackspaceUnindentsFully", {"x", "    b"}, At(2, 5), Command::ecDeleteLastChar, {"x", "b"}, At(2, 1)},
    {"BackspaceInsideIndentDeletesOne", {"    b"}, At(1, 3), Command::ecDeleteLastChar, {"   b"}, At(1, 2)},
    // Delete
    {"DeleteRemovesCharAtCaret", {"abc"}, At(1, 2), Command::ecDeleteChar, {"ac"}, At(1, 2)},
    {"DeleteAtEndJoins", {"ab", "cd"}, At(1, 3), Command::ecDeleteChar, {"abcd"}, At(1, 3)},
    {"DeleteBeyondEndPadsThenJoins", {"ab", "cd"}, At(1, 5), Command::ecDeleteChar, {"ab  cd"}, At(1, 5)},
    {"DeleteAtEndOfLastLineDoesNothing", {"ab"}, At(1, 3), Command::ecDeleteChar, {"ab"}, At(1, 3)},
    // Ctrl+Y, Ctrl+Shift+Y
    {"DeleteLineInMiddle", {"a", "b", "c"}, At(2, 2), Command::ecDeleteLine, {"a", "c"}, At(2, 1)},
    {"DeleteLastLineEmptiesIt", {"a", "b"}, At(2, 2), Command::ecDeleteLine, {"a", ""}, At(2, 1)},
    {"DeleteEmptyLastLineDoesNothing", {"a", ""}, At(2, 1), Command::ecDeleteLine, {"a", ""}, At(2, 1)},
    {"DeleteToLineEnd", {"abcd"}, At(1, 2), Command::ecDeleteEOL, {"a"}, At(1, 2)},
    // Words: every non-blank character is a word character
    {"DeleteLastWordKeepsPunctuationInWord", {"x = foo(a)"}, At(1, 11), Command::ecDeleteLastWord, {"x = "}, At(1, 5)},
    {"DeleteWordTakesFollowingBlanks", {"foo  bar"}, At(1, 1), Command::ecDeleteWord, {"bar"}, At(1, 1)},
    {"WordRightSkipsToNextWord", {"foo.x  bar"}, At(1, 1), Command::ecWordRight, {"foo.x  bar"}, At(1, 8)},
    {"WordRightAtEndGoesToNextLine", {"ab", "cd"}, At(1, 3), Command::ecWordRight, {"ab", "cd"}, At(2, 1)},
    {"WordLeftGoesToWordStart", {"ab  cd"}, At(1, 6), Command::ecWordLeft, {"ab  cd"}, At(1, 5)},
    {"WordLeftAtColumnOneGoesToLineAbove", {"ab", "cd"}, At(2, 1), Command::ecWordLeft, {"ab", "cd"}, At(1, 3)},
    // End and Home
    {"EndStopsAfterLastNonBlank", {"ab \t "}, At(1, 1), Command::ecLineEnd, {"ab \t "}, At(1, 3)},
    {"EndAgainGoesToRealEnd", {"ab \t "}, At(1, 3), Command::ecLineEnd, {"ab \t "}, At(1, 6)},
    {"HomeGoesToColumnOne", {"   ab"}, At(1, 5), Command::ecLineStart, {"   ab"}, At(1, 1)},
    {"CtrlEndGoesToEndOfText", {"a", "bcd"}, At(1, 1), Command::ecEditorBottom, {"a", "bcd"}, At(2, 4)},
    // Plain moves
    {"RightGoesBeyondLineEnd", {"a"}, At(1, 2), Command::ecRight, {"a"}, At(1, 3)},
    {"RightStopsAtLimit", {"a"}, At(1, 1025), Command::ecRight, {"a"}, At(1, 1025)},
    {"LeftAtColumnOneGoesToEndOfLineAbove", {"abc", "d"}, At(2, 1), Command::ecLeft, {"abc", "d"}, At(1, 4)},
    {"DownKeepsColumnBeyondEnd", {"abcdef", "a"}, At(1, 6), Command::ecDown, {"abcdef", "a"}, At(2, 6)},
    {"MatchBracketForward", {"f(a, (b))"}, At(1, 2), Command::ecMatchBracket, {"f(a, (b))"}, At(1, 9)},
    {"MatchBracketBackwardAcrossLines", {"{", "  x", "}"}, At(3, 1), Command::ecMatchBracket, {"{", "  x", "}"}, At(1, 1)},
    {"MatchBracketWithoutPartnerStays", {"(a"}, At(1, 1), Command::ecMatchBracket, {"(a"}, At(1, 1)},
};

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Keys, KeyBehaviour, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockIndent, IndentsTouchedLinesButNotALastLineEndingAtColumnOne)
{
    EditorState s = Make({"a", "\tb", "c"});
    s.anchor = At(1, 1);
    s.caret = At(3, 1);
    Execute(s, Command::ecBlockIndent);
    EXPECT_EQ(Lines(s), (Text{"        a", "        \tb", "c"}));
    Execute(s, Command::ecBlockUnindent);
    EXPECT_EQ(Lines(s), (Text{"a", "\tb", "c"}));
    Execute(s, Command::ecBlockUnindent);
    EXPECT_EQ(Lines(s), (Text{"a", "b", "c"}));
}

TEST(BlockIndent, UnindentTakesBlanksAndTheTabAfterThem)
{
    EditorState s = Make({"   \tx", "          y", "\t\tz"});
    s.anchor = At(1, 1);
    s.caret = At(3, 2);
    Execute(s, Command::ecBlockUnindent);
    EXPECT_EQ(Lines(s), (Text{"x", "  y", "\tz"}));
}

TEST(BlockIndent, WithoutSelectionDoesNothing)
{
    EditorState s = Make({"a"});
    Execute(s, Command::ecBlockIndent);
    EXPECT_EQ(Lines(s), (Text{"a"}));
    // Equal text is not enough: a record for a change that did nothing would give the user an undo
    // step without effect.
    EXPECT_TRUE(s.doc.undoList().empty());
}

TEST(Overwrite, TypedCharacterReplacesTheOneUnderTheCaret)
{
    EditorState s = Make({"abc"}, At(1, 2));
    Execute(s, Command::ecToggleMode);
    TypeChar(s, 'X');
    TypeChar(s, 'Y');
    TypeChar(s, 'Z');
    EXPECT_EQ(Lines(s), (Text{"aXYZ"}));
    // Each overwritten character is a deletion and an insertion in one group;
    // the last one (at the line's end) is a plain insertion and joins the
    // insertion before it, and with it that insertion's whole group, so the
    // undo steps do not follow the characters.
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"aXc"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"abc"}));
    EXPECT_TRUE(s.doc.undoList().empty());
}

TEST(Typing, ControlCharactersAndDeleteAreIgnored)
{
    EditorState s = Make({"a"}, At(1, 2));
    for (unsigned char c : {0, 9, 13, 27, 31, 127}) TypeChar(s, c);
    EXPECT_EQ(Lines(s), (Text{"a"}));
    TypeChar(s, 0xE9);
    EXPECT_EQ(Lines(s), (Text{"a\xE9"}));
}

TEST(SelectAll, SelectsWholeTextWithCaretAtEnd)
{
    EditorState s = Make({"ab", "cde"}, At(1, 2));
    Execute(s, Command::ecSelectAll);
    EXPECT_EQ(s.selectionBegin(), At(1, 1));
    EXPECT_EQ(s.caret, At(2, 4));
    EXPECT_EQ(SelectedText(s), "ab\r\ncde");
}

TEST(ShiftMoves, ExtendTheSelectionFromTheAnchor)
{
    EditorState s = Make({"abc", "def"}, At(1, 2));
    Execute(s, Command::ecSelRight);
    Execute(s, Command::ecSelDown);
    EXPECT_EQ(s.anchor, At(1, 2));
    EXPECT_EQ(SelectedText(s), "bc\r\nde");
    Execute(s, Command::ecLeft);
    EXPECT_FALSE(s.hasSelection());
}

TEST(Bookmarks, SetGotoClearAndFollowInsertedLines)
{
    EditorState s = Make({"a", "b", "c"}, At(3, 2));
    Execute(s, Command::ecSetMarker3);
    SetCaret(s, At(1, 1));
    Execute(s, Command::ecLineBreak); // a line above the mark
    Execute(s, Command::ecGotoMarker3);
    EXPECT_EQ(s.caret, At(4, 2));
    Execute(s, Command::ecSetMarker3); // on its own line: cleared
    SetCaret(s, At(1, 1));
    Execute(s, Command::ecGotoMarker3);
    EXPECT_EQ(s.caret, At(1, 1));
}

TEST(PageMoves, MoveByTheVisibleLines)
{
    EditorState s;
    // Line numbers count from 1, hence i + 1.
    for (int i = 0; i < 100; ++i) RawLines::insertLine(s.doc, LineNo(i + 1), "x");
    s.visibleLines = 10;
    Execute(s, Command::ecPageDown);
    EXPECT_EQ(s.caret.line, LineNo(11));
    EXPECT_EQ(s.topLine, LineNo(11));
    Execute(s, Command::ecPageBottom);
    EXPECT_EQ(s.caret.line, LineNo(20));
    Execute(s, Command::ecPageTop);
    EXPECT_EQ(s.caret.line, LineNo(11));
    Execute(s, Command::ecScrollUp);
    EXPECT_EQ(s.topLine, LineNo(10));
    Execute(s, Command::ecPageUp);
    EXPECT_EQ(s.caret.line, LineNo(1));
}

// Ctrl+Up and Ctrl+Down: the view scrolls one line where it can (never past
// the point where the last line is at the bottom); the caret moves only when
// the view did scroll and would otherwise leave it behind.
struct ScrollCase {
    const char* name;
    int lineCount;
    int visibleLines;
    int topLine;
    Pos caret;
    Command command;
    int topAfter;
    Pos caretAfter;
};

void PrintTo(const ScrollCase& k, std::ostream* os) { *os << k.name; }

class ViewScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ViewScroll, MovesTheCaretOnlyToKeepItInView)
{
    const ScrollCase& k = GetParam();
    EditorState s;
    for (int i = 1; i <= k.lineCount; ++i) RawLines::insertLine(s.doc, LineNo(i), "x");
    s.visibleLines = k.visibleLines;
    // Set directly, not by moving the caret, so a row can start with a view that does not contain
    // the caret.
    s.topLine = LineNo(k.topLine);
    // Both ends are set together; moving only the caret would leave a selection from the old
    // anchor.
    s.caret = s.anchor = k.caret;
    Execute(s, k.command);
    EXPECT_EQ(s.topLine, LineNo(k.topAfter));
    EXPECT_EQ(s.caret, k.caretAfter);
    EXPECT_FALSE(s.hasSelection());
}

const ScrollCase kScrollCases[] = {
    // A script shorter than the window does not scroll at all.
    {"ShortScriptDown", 3, 20, 1, At(1, 1), Command::ecScrollDown, 1, At(1, 1)},
    {"ShortScriptUp", 3, 20, 1, At(3, 4), Command::ecScrollUp, 1, At(3, 4)},
    // 30 lines in 10 rows: the last top line is 21.
    {"DownAtTheLastTopLine", 30, 10, 21, At(21, 2), Command::ecScrollDown, 21, At(21, 2)},
    {"UpAtTheTop", 30, 10, 1, At(10, 2), Command::ecScrollUp, 1, At(10, 2)},
    {"DownWithTheCaretStillInView", 30, 10, 5, At(8, 3), Command::ecScrollDown, 6, At(8, 3)},
    {"UpWithTheCaretStillInView", 30, 10, 5, At(8, 3), Command::ecScrollUp, 4, At(8, 3)},
    {"DownTakesTheCaretOffTheTopLine", 30, 10, 5, At(5, 7), Command::ecScrollDown, 6, At(6, 7)},
    {"UpTakesTheCaretOffTheBottomLine", 30, 10, 5, At(14, 7), Command::ecScrollUp, 4, At(13, 7)},
    {"DownOntoTheLastTopLine", 30, 10, 20, At(20, 1), Command::ecScrollDown, 21, At(21, 1)},
    // The view taken away from the caret (by the wheel): the scroll goes on
    // from the view, and the caret comes into it, also where the view
    // cannot move any further.
    {"DownWithTheViewAwayFromTheCaret", 100, 20, 40, At(1, 3), Command::ecScrollDown, 41, At(41, 3)},
    {"DownAtTheLastTopLineWithTheCaretAbove", 100, 24, 77, At(1, 1), Command::ecScrollDown, 77, At(77, 1)},
    {"UpAtTheTopWithTheCaretBelow", 100, 10, 1, At(60, 2), Command::ecScrollUp, 1, At(10, 2)},
    {"UpWithTheViewBelowTheCaret", 100, 10, 50, At(5, 2), Command::ecScrollUp, 49, At(49, 2)},
};

// A scroll that moves neither the view nor the caret adds no group break, so
// the typing before and after it stays one undo step; one that moves either
// adds one.
TEST(ViewScrollGroups, OnlyAScrollThatMovesSomethingBreaksTheGroup)
{
    struct Row {
        int topLine;
        Pos caret;
        Command command;
        bool breaks;
    } rows[] = {
        {1, At(3, 1), Command::ecScrollUp, false},   // at the top, caret in view
        {21, At(25, 1), Command::ecScrollDown, false}, // at the last top line, caret in view
        {21, At(30, 1), Command::ecScrollUp, true},  // the view moves, the caret with it
        {1, At(30, 1), Command::ecScrollUp, true},   // only the caret moves
        {5, At(8, 1), Command::ecScrollDown, true},  // only the view moves
    };
    for (const Row& r : rows) {
        EditorState s;
        for (int i = 1; i <= 30; ++i) RawLines::insertLine(s.doc, LineNo(i), "x");
        s.visibleLines = 10;
        s.caret = s.anchor = r.caret;
        TypeChar(s, 'a');
        s.topLine = LineNo(r.topLine);
        const std::size_t before = s.doc.undoList().size();
        Execute(s, r.command);
        const UndoRecord* top = s.doc.undoList().newest();
        EXPECT_EQ(s.doc.undoList().size(), before + (r.breaks ? 1 : 0)) << r.topLine << " " << r.caret.line.v;
        EXPECT_EQ(top && top->kind == UndoKind::GroupBreak, r.breaks) << r.topLine << " " << r.caret.line.v;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ViewScroll, ::testing::ValuesIn(kScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The modifiers are bit flags and the whole set has to match. Ctrl+Y deletes a line, but Alt+Y
// gives nothing, and adding Shift to Ctrl turns a jump to a marker into setting one. Different
// chords may share a command, as the two rows for redo show.
TEST(KeyTable, MapsKeysToCommands)
{
    struct Row {
        Key key;
        unsigned mods;
        // nullopt stands for a chord without a command.
        std::optional<Command> command;
    } rows[] = {
        {Key::Left, NoMod, Command::ecLeft},
        {Key::End, Ctrl | Shift, Command::ecSelEditorBottom},
        {Key::Y, Ctrl, Command::ecDeleteLine},
        {Key::Z, Ctrl | Shift, Command::ecRedo},
        {Key::Backspace, Shift | Alt, Command::ecRedo},
        {Key::Insert, Shift, Command::ecPaste},
        {Key::M, Ctrl, Command::ecLineBreak},
        {Key::Digit7, Ctrl, Command::ecGotoMarker7},
        {Key::Digit0, Ctrl | Shift, Command::ecSetMarker0},
        {Key::Up, Ctrl | Shift, std::nullopt},
        {Key::Y, Alt, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(LookupKey(r.key, r.mods), r.command) << static_cast<int>(r.key);
}

// The program's own command keys: each with exactly its modifiers, and none
// of them a key of the editor's table, which would then never see it.
TEST(CommandKeys, AreTheProgramsCommandsAndNoneIsTheEditors)
{
    struct Row {
        Key key;
        unsigned mods;
        std::optional<ProgramCommand> command;
    } rows[] = {
        {Key::H, Ctrl, ProgramCommand::FindReplace},
        {Key::F3, NoMod, ProgramCommand::FindNext},
        {Key::F3, Shift, ProgramCommand::FindPrevious},
        {Key::L, Ctrl, ProgramCommand::GoToLine},
        {Key::F9, NoMod, ProgramCommand::NextError},
        {Key::H, Ctrl | Shift, std::nullopt},
        {Key::L, Ctrl | Shift, std::nullopt}, // line selection mode, the editor's
        {Key::F3, Ctrl, std::nullopt},
        {Key::F9, Shift, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(LookupCommandKey(r.key, r.mods), r.command) << static_cast<int>(r.key);
    for (const CommandKey& k : CommandKeys())
        EXPECT_EQ(LookupKey(k.key, k.modifiers), std::nullopt) << static_cast<int>(k.key);
}

} // namespace

namespace {

// Lines longer than the horizontal extent: the caret still reaches every
// character of them, and no further than just after the last.
TEST(LongLines, CaretReachesTheEndOfALineLongerThanTheExtent)
{
    EditorState s = Make({std::string(2000, 'x')});
    Execute(s, Command::ecLineEnd);
    EXPECT_EQ(s.caret, At(1, 2001));
    Execute(s, Command::ecRight);
    EXPECT_EQ(s.caret, At(1, 2001));
    SetSelectionStart(s, CharIndex(1500));
    EXPECT_EQ(s.caret, At(1, 1501));
    SetCaret(s, At(1, 5000));
    EXPECT_EQ(s.caret, At(1, 2001));
}

} // namespace

// The completion popups as a state machine: opening and closing, the keys
// and characters of the open popup, completion and its undo group.
//
// The harness plays the editor's part: a character typed in the editor goes
// to the machine first and is then inserted; a key the editor turns into a
// command is announced to the machine first and then carried out. Time is a
// counter that the tests move on; the timer fires when it reaches the
// machine's deadline.
#include "editor_fixture.h"

#include "core/completion.h"
#include "core/completion_text.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

using namespace scrivelle;
using fixture::Lines;
using fixture::Make;
using Text = std::vector<std::string>;

namespace scrivelle {
// A failed expectation names the popup.
void PrintTo(Popup p, std::ostream* os)
{
    *os << (p == Popup::SynCompletionProposal1 ? "SynCompletionProposal1" : "SynCompletionProposal2");
}
} // namespace scrivelle

namespace {

constexpr Popup F1 = Popup::SynCompletionProposal1;
constexpr Popup F2 = Popup::SynCompletionProposal2;
using K = CompletionKey;

class Harness {
public:
    explicit Harness(std::initializer_list<std::string_view> lines = {""}, Pos caret = At(1, 1), bool adjusted = true)
        : s(Make(lines, caret)), m({[this] { return clock; }, [this] { return active; }})
    {
        if (adjusted) m.applyStartupAdjustment();
    }
    Harness(const Harness&) = delete;

    // Typing in the editor (or, while a popup is open, into it).
    void type(std::string_view chars)
    {
        for (char c : chars)
            if (!m.typed(s, static_cast<unsigned char>(c))) TypeChar(s, static_cast<unsigned char>(c));
    }
    // A key press: the key-down, then the character it produces unless the
    // key-down was consumed; in the editor a key-down left alone runs the
    // editor's command for it, if any.
    bool key(K k, unsigned mods = NoMod, std::optional<unsigned char> produces = std::nullopt,
             std::optional<Command> editorCommand = std::nullopt)
    {
        const bool wasOpen = m.openPopup().has_value();
        if (m.keyDown(s, k, mods)) return true;
        if (!wasOpen && editorCommand) {
            m.editorCommand();
            Execute(s, *editorCommand);
        } else if (produces && !m.typed(s, *produces)) {
            TypeChar(s, *produces);
        }
        return false;
    }
    // Moves the clock on, firing the timer whenever it reaches the deadline.
    void wait(int ms)
    {
        const std::int64_t until = clock + ms;
        while (auto d = m.timerDeadline()) {
            if (*d > until) break;
            clock = std::max(clock, *d);
            m.timerExpired(s);
        }
        clock = until;
    }
    std::string line(int n = 1) const { return std::string(s.lines().text(LineNo(n))); }
    std::optional<std::string> selected() const
    {
        const auto open = m.openPopup();
        if (!open) return std::nullopt;
        const auto e = m.selectedEntry(*open);
        return e ? std::optional<std::string>(std::string(*e)) : std::nullopt;
    }

    std::int64_t clock = 1000;
    bool active = true;
    EditorState s;
    CompletionMachine m;
};

// ---- State and lifecycle ------------------------------------------------------

TEST(CompletionLifecycle, TriggerStartsTheDelayWithoutRestartingIt)
{
    Harness h;
    h.type("d");
    EXPECT_TRUE(h.m.pending(F1));
    EXPECT_EQ(h.m.timerDeadline(), 1500);
    h.wait(300);
    h.type("r");
    EXPECT_EQ(h.m.timerDeadline(), 1500); // not restarted
    h.wait(199);
    EXPECT_FALSE(h.m.openPopup());
    h.wait(1);
    // Both letters are matched.
    EXPECT_EQ(h.m.openPopup(), F1);
    EXPECT_EQ(h.m.currentText(F1), "dr");
    EXPECT_EQ(h.m.completionStart(F1), ColNo(1));
    EXPECT_EQ(h.selected(), "draw_sprite(sprite,subimg,x,y) ");
    EXPECT_EQ(h.m.takeEvents(), (std::vector<CompletionEvent>{{CompletionEvent::Opened, F1}}));
    EXPECT_FALSE(h.m.timerDeadline());
}

TEST(CompletionLifecycle, ThirdLetterWithinTheDelayIsMatchedToo)
{
    Harness h;
    h.type("d");
    h.wait(200);
    h.type("r");
    h.wait(200);
    h.type("a");
    h.wait(100);
    EXPECT_EQ(h.m.openPopup(), F1);
    EXPECT_EQ(h.m.currentText(F1), "dra");
}

struct EndCase {
    const char* name;
    void (*end)(Harness&);
    bool endsAtOnce; // or only when the delay expires
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class DelayEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(DelayEnds, NothingOpens)
{
    Harness h({"x"}, At(1, 2));
    h.type("ab");
    ASSERT_TRUE(h.m.pending(F1));
    GetParam().end(h);
    EXPECT_EQ(h.m.pending(F1), !GetParam().endsAtOnce);
    h.wait(1000);
    EXPECT_FALSE(h.m.pending(F1));
    EXPECT_FALSE(h.m.timerDeadline());
    EXPECT_FALSE(h.m.openPopup());
    EXPECT_FALSE(h.m.hasEvents());
}

INSTANTIATE_TEST_SUITE_P(
    Completion, DelayEnds,
    ::testing::ValuesIn(std::vector<EndCase>{
        {"CharacterThatIsNoTrigger", [](Harness& h) { h.type("1"); }, true},
        {"Blank", [](Harness& h) { h.type(" "); }, true},
        {"CaretMove", [](Harness& h) { h.key(K::Left, NoMod, std::nullopt, Command::ecLeft); }, true},
        {"Deletion", [](Harness& h) { h.key(K::Backspace, NoMod, 8, Command::ecDeleteLastChar); }, true},
        {"EditorFocusChange", [](Harness& h) { h.m.editorFocusChanged(); }, true},
        {"ProgramNotActiveAtExpiry", [](Harness& h) { h.active = false; }, false},
        // No entry begins with the current text "xab".
        {"NoEntryMatches", [](Harness&) {}, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionLifecycle, OpeningParenthesisEndsTheFunctionsDelayAndOpensTheConstants)
{
    Harness h;
    h.type("abs");
    h.wait(100);
    h.type("(");
    EXPECT_FALSE(h.m.pending(F1));
    EXPECT_TRUE(h.m.pending(F2));
    h.wait(499);
    EXPECT_FALSE(h.m.openPopup());
    h.wait(1);
    EXPECT_EQ(h.m.openPopup(), F2);
    EXPECT_EQ(h.m.currentText(F2), "");
    EXPECT_EQ(h.m.shownCount(F2), 436);
    EXPECT_EQ(h.selected(), "argument");
    EXPECT_EQ(h.line(), "abs(");
}

TEST(CompletionLifecycle, TriggersThatEndNoTokenOpenNothing)
{
    // "=" starts the constants delay, but the current text "x=" matches
    // no entry.
    Harness h;
    h.type("x=");
    EXPECT_TRUE(h.m.pending(F2));
    h.wait(500);
    EXPECT_FALSE(h.m.openPopup());
    EXPECT_FALSE(h.m.hasEvents());
}

TEST(CompletionLifecycle, ShortcutOpensAtOnceAndIsConsumedEvenWhenNothingOpens)
{
    Harness h({"x = DR"}, At(1, 7));
    EXPECT_TRUE(h.key(K::F, Ctrl, 6));
    EXPECT_EQ(h.m.openPopup(), F1);
    EXPECT_EQ(h.m.currentText(F1), "DR");
    EXPECT_EQ(h.m.completionStart(F1), ColNo(5));

    Harness none({"qqq"}, At(1, 4));
    EXPECT_TRUE(none.key(K::G, Ctrl, 7));
    EXPECT_FALSE(none.m.openPopup());
    EXPECT_EQ(none.line(), "qqq");
    // Only Ctrl alone: Ctrl+Shift+F is no shortcut.
    EXPECT_FALSE(none.key(K::F, Ctrl | Shift));
    EXPECT_FALSE(none.key(K::F, NoMod));
}

TEST(CompletionLifecycle, ShortcutEndsItsOwnPendingOpening)
{
    Harness h({"a"}, At(1, 2));
    h.type("b");
    ASSERT_TRUE(h.m.pending(F1));
    h.key(K::F, Ctrl);
    EXPECT_EQ(h.m.openPopup(), F1);
    EXPECT_FALSE(h.m.timerDeadline());
    h.key(K::Escape);
    h.wait(1000);
    EXPECT_FALSE(h.m.openPopup());
}

TEST(CompletionLifecycle, OpeningEndsTheOtherPopupsDelay)
{
    Harness h;
    h.type("(");
    ASSERT_TRUE(h.m.pending(F2));
    h.key(K::F, Ctrl);
    EXPECT_EQ(h.m.openPopup(), F1);
    EXPECT_FALSE(h.m.pending(F2));
}

TEST(CompletionLifecycle, ShortcutWhileOpenClosesAndTheNextOneOpens)
{
    // Ctrl+F and Ctrl+G in the open popup are keys like any other: their
    // control character closes it, and nothing opens.
    for (const K shortcut : {K::F, K::G}) {
        Harness h({"a"}, At(1, 2));
        h.key(K::F, Ctrl, 6);
        ASSERT_EQ(h.m.openPopup(), F1);
        h.key(shortcut, Ctrl, shortcut == K::F ? 6 : 7);
        EXPECT_FALSE(h.m.openPopup());
        EXPECT_EQ(h.line(), "a");
        h.key(shortcut, Ctrl, shortcut == K::F ? 6 : 7);
        EXPECT_EQ(h.m.openPopup(), shortcut == K::F ? F1 : F2);
    }
}

TEST(CompletionLifecycle, WithoutTheStartupAdjustmentTheDotStartsBothAndOneOpens)
{
    Harness h({"x"}, At(1, 2), false);
    EXPECT_EQ(h.m.settings(F1).itemList.size(), 1022u);
    h.type("a");
    EXPECT_FALSE(h.m.pending(F1)); // letters are no triggers yet
    h.type(".");
    EXPECT_TRUE(h.m.pending(F1));
    EXPECT_TRUE(h.m.pending(F2));
    h.wait(500);
    EXPECT_EQ(h.m.openPopup(), F1);
    EXPECT_FALSE(h.m.pending(F2));
}

TEST(CompletionLifecycle, EditorInputWhileOpenChangesNoDelay)
{
    Harness h({"ab"}, At(1, 3));
    h.key(K::F, Ctrl);
    h.m.editorFocusChanged();
    h.m.editorCommand();
    EXPECT_EQ(h.m.openPopup(), F1);
    h.m.focusLost();
    EXPECT_FALSE(h.m.openPopup());
    EXPECT_EQ(h.line(), "ab");
}

// ---- Keys while the popup is open -------------------------------------------

struct KeyCase {
    const char* name;
    std::string_view line;
    int caret;
    K key;
    unsigned mods;
    std::optional<unsigned char> produces;
    // Afterwards.
    std::string_view lineAfter;
    int caretAfter;
    bool open;
    std::string_view text; // current text, when open
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class OpenPopupKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(OpenPopupKey, ActsAsTheTableSays)
{
    const KeyCase& c = GetParam();
    Harness h({c.line}, At(1, c.caret));
    h.key(K::F, Ctrl);
    ASSERT_EQ(h.m.openPopup(), F1);
    h.key(c.key, c.mods, c.produces);
    EXPECT_EQ(h.line(), c.lineAfter);
    EXPECT_EQ(h.s.caret, At(1, c.caretAfter));
    EXPECT_EQ(h.m.openPopup().has_value(), c.open);
    if (c.open) {
        EXPECT_EQ(h.m.currentText(F1), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Completion, OpenPopupKey,
    ::testing::ValuesIn(std::vector<KeyCase>{
        {"TabCompletes", "ab", 3, K::Tab, NoMod, '\t', "abs(x)", 7, false, ""},
        {"ShiftTabCompletes", "ab", 3, K::Tab, Shift, std::nullopt, "abs(x)", 7, false, ""},
        {"CtrlTabCompletes", "ab", 3, K::Tab, Ctrl, std::nullopt, "abs(x)", 7, false, ""},
        {"EnterCompletes", "ab", 3, K::Enter, NoMod, '\r', "abs(x)", 7, false, ""},
        {"EscapeCloses", "ab", 3, K::Escape, NoMod, 27, "ab", 3, false, ""},
        {"BackspaceShortensTheText", "x abs", 6, K::Backspace, NoMod, 8, "x ab", 5, true, "ab"},
        {"BackspaceOnEmptyTextDeletesAndCloses", "abs(", 5, K::Backspace, NoMod, 8, "abs", 4, false, ""},
        {"BackspaceWithCtrlDoesNothing", "x abs", 6, K::Backspace, Ctrl, 8, "x abs", 6, true, "abs"},
        {"LeftShortensTheText", "abs", 4, K::Left, NoMod, std::nullopt, "abs", 3, true, "ab"},
        {"LeftOnEmptyTextMovesAndCloses", "ab ", 4, K::Left, NoMod, std::nullopt, "ab ", 3, false, ""},
        {"RightTakesTheNextCharacter", "absx", 3, K::Right, NoMod, std::nullopt, "absx", 4, true, "abs"},
        {"RightBeforeABlankCloses", "ab c", 3, K::Right, NoMod, std::nullopt, "ab c", 4, false, ""},
        {"RightBeforeATabCloses", "ab\tc", 3, K::Right, NoMod, std::nullopt, "ab\tc", 4, false, ""},
        {"RightBeforeAParenthesisCloses", "ab(", 3, K::Right, NoMod, std::nullopt, "ab(", 4, false, ""},
        {"RightAtTheLineEndCloses", "ab", 3, K::Right, NoMod, std::nullopt, "ab", 4, false, ""},
        {"DeleteLeavesTheText", "abXY", 3, K::Delete, NoMod, std::nullopt, "abY", 3, true, "ab"},
        {"CursorKeysOnlyMoveTheSelection", "ab", 3, K::Down, NoMod, std::nullopt, "ab", 3, true, "ab"},
        {"OtherKeyWithoutCharacter", "ab", 3, K::Other, NoMod, std::nullopt, "ab", 3, true, "ab"},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionKeys, SelectionKeys)
{
    Harness h({"d"}, At(1, 2));
    h.key(K::F, Ctrl);
    const int count = h.m.shownCount(F1);
    ASSERT_GT(count, 20);
    const CompletionRows& rows = h.m.rows(F1);
    h.key(K::Up);
    EXPECT_EQ(rows.selected(), 0);
    h.key(K::Down);
    h.key(K::Down);
    EXPECT_EQ(rows.selected(), 2);
    h.key(K::PageDown);
    EXPECT_EQ(rows.selected(), 10);
    h.key(K::PageUp);
    EXPECT_EQ(rows.selected(), 2);
    h.key(K::Down, Ctrl);
    EXPECT_EQ(rows.selected(), count - 1);
    h.key(K::Down);
    EXPECT_EQ(rows.selected(), count - 1);
    h.key(K::Up, Ctrl);
    EXPECT_EQ(rows.selected(), 0);
    h.key(K::End);
    EXPECT_EQ(rows.selected(), count - 1);
    h.key(K::Home);
    EXPECT_EQ(rows.selected(), 0);
    h.key(K::Down);
    h.key(K::Tab);
    EXPECT_EQ(h.line(), h.m.shownEntry(F1, 1));
}

// ---- Characters into the open popup ---------------------------------------

struct CharCase {
    const char* name;
    unsigned char c;
    std::string_view lineAfter; // from "x = ab|cd" with the caret after ab
    int caretAfter;
    bool open;
};

void PrintTo(const CharCase& c, std::ostream* os) { *os << c.name; }

class OpenPopupChar : public ::testing::TestWithParam<CharCase> {};

TEST_P(OpenPopupChar, ActsAsTheTableSays)
{
    const CharCase& c = GetParam();
    Harness h({"x = abcd"}, At(1, 7));
    h.key(K::F, Ctrl);
    ASSERT_EQ(h.m.openPopup(), F1);
    ASSERT_EQ(h.selected(), "abs(x)");
    EXPECT_TRUE(h.m.typed(h.s, c.c));
    EXPECT_EQ(h.line(), c.lineAfter);
    EXPECT_EQ(h.s.caret, At(1, c.caretAfter));
    EXPECT_EQ(h.m.openPopup().has_value(), c.open);
}

INSTANTIATE_TEST_SUITE_P(
    Completion, OpenPopupChar,
    ::testing::ValuesIn(std::vector<CharCase>{
        // End-of-token characters complete up to the caret, then are typed.
        {"OpeningParenthesis", '(', "x = abs(x)(cd", 12, false},
        {"ClosingParenthesis", ')', "x = abs(x))cd", 12, false},
        {"OpeningBracket", '[', "x = abs(x)[cd", 12, false},
        {"ClosingBracket", ']', "x = abs(x)]cd", 12, false},
        {"Dot", '.', "x = abs(x).cd", 12, false},
        // A blank completes to the word end.
        {"Blank", ' ', "x = abs(x) ", 12, false},
        // Letters, digits and punctuation are appended and typed.
        {"Letter", 's', "x = abscd", 8, true},
        {"Digit", '1', "x = ab1cd", 8, true},
        {"Punctuation", ',', "x = ab,cd", 8, true},
        {"Backquote", '`', "x = ab`cd", 8, true},
        // Backspace, Enter and Escape did their work as key-downs.
        {"BackspaceCharacter", 8, "x = abcd", 7, true},
        {"EnterCharacter", 13, "x = abcd", 7, true},
        {"EscapeCharacter", 27, "x = abcd", 7, true},
        // Everything else is typed (the editor drops what it cannot
        // show) and closes the popup.
        {"CtrlLetter", 6, "x = abcd", 7, false},
        {"TabCharacter", 9, "x = abcd", 7, false},
        {"Brace", '{', "x = ab{cd", 8, false},
        {"Tilde", '~', "x = ab~cd", 8, false},
        {"Delete127", 127, "x = abcd", 7, false},
        {"HighCharacter", 0xE9, "x = ab\xE9" "cd", 8, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionChars, AppendedCharactersNarrowAndAnEmptyListStaysOpen)
{
    Harness h({""}, At(1, 1));
    h.key(K::F, Ctrl);
    EXPECT_EQ(h.m.shownCount(F1), 1023);
    h.type("str");
    EXPECT_EQ(h.m.currentText(F1), "str");
    EXPECT_EQ(h.selected(), "string(val)");
    h.type("q");
    EXPECT_EQ(h.m.openPopup(), F1);
    EXPECT_EQ(h.m.shownCount(F1), 0);
    EXPECT_FALSE(h.m.rows(F1).selected());
    // Backspace brings the entries back.
    h.key(K::Backspace, NoMod, 8);
    EXPECT_EQ(h.line(), "str");
    EXPECT_EQ(h.selected(), "string(val)");
    // Typed into the open popup, letters start no delay.
    EXPECT_FALSE(h.m.timerDeadline());
}

TEST(CompletionChars, EmptyListCompletesNothingAndMovesToTheWordEnd)
{
    Harness h({"strq rest"}, At(1, 4));
    h.key(K::F, Ctrl);
    h.type("z"); // "strz" matches nothing
    ASSERT_EQ(h.m.shownCount(F1), 0);
    h.key(K::Tab);
    EXPECT_EQ(h.line(), "strzq rest");
    EXPECT_EQ(h.s.caret, At(1, 6));
    EXPECT_FALSE(h.m.openPopup());
}

// ---- Completion -------------------------------------------------------------

TEST(Completion, CaseBlindMatchInsertsTheListsOwnCase)
{
    Harness h({"ABS"}, At(1, 4));
    h.key(K::F, Ctrl);
    EXPECT_EQ(h.selected(), "abs(x)");
    h.key(K::Tab);
    EXPECT_EQ(h.line(), "abs(x)");
}

TEST(Completion, TabInsideAWordReplacesThroughItsEnd)
{
    // The word runs to the next blank, parentheses and commas included.
    Harness h({"y = abxx(1,2) + 3"}, At(1, 7));
    h.key(K::F, Ctrl);
    h.key(K::Tab);
    EXPECT_EQ(h.line(), "y = abs(x) + 3");
    EXPECT_EQ(h.s.caret, At(1, 11));
    EXPECT_FALSE(h.s.hasSelection());

    // An end-of-token character replaces only up to the caret.
    Harness g({"y = abxx(1,2) + 3"}, At(1, 7));
    g.key(K::F, Ctrl);
    g.type("(");
    EXPECT_EQ(g.line(), "y = abs(x)(xx(1,2) + 3");
    EXPECT_EQ(g.s.caret, At(1, 12));
}

TEST(Completion, InsertsTheEntryAsStored)
{
    // The trailing blank stays part of the entry.
    Harness h({"draw_sprite("}, At(1, 12));
    h.key(K::F, Ctrl);
    ASSERT_EQ(h.selected(), "draw_sprite(sprite,subimg,x,y) ");
    h.key(K::Enter);
    EXPECT_EQ(h.line(), "draw_sprite(sprite,subimg,x,y) ");

    // The appended entry is listed alone for "co"n and inserted literally.
    Harness a({"co"}, At(1, 3));
    a.key(K::F, Ctrl);
    a.type("n");
    ASSERT_EQ(a.m.shownCount(F1), 1);
    a.key(K::Tab);
    EXPECT_EQ(a.line(), "constructor\\column()\\style(+B)blah\\style{-B}(AOwner: TCustomSynEdit)");
    EXPECT_EQ(a.s.caret, At(1, 1 + static_cast<int>(kAppendedFunctionEntry.size())));
}

TEST(Completion, BlankWithNothingAfterTheCaret)
{
    // Just after "(" at the line's end: the entry, then the blank.
    Harness h({"abs("}, At(1, 5));
    h.key(K::G, Ctrl);
    ASSERT_EQ(h.selected(), "argument");
    h.type(" ");
    EXPECT_EQ(h.line(), "abs(argument ");
    EXPECT_EQ(h.s.caret, At(1, 14));

    // Beyond the line's end the entry lands at the line's end.
    Harness b({"ab"}, At(1, 6));
    b.key(K::G, Ctrl);
    EXPECT_EQ(b.m.completionStart(F2), ColNo(6));
    b.type(" ");
    EXPECT_EQ(b.line(), "abargument ");
    EXPECT_EQ(b.s.caret, At(1, 12));
}

TEST(Completion, EndOfTokenTriggerOfTheSamePopupReopensAtOnce)
{
    for (const char c : {'(', '.'}) {
        Harness h({"arg"}, At(1, 4));
        h.key(K::G, Ctrl);
        h.m.takeEvents();
        h.type(std::string(1, c));
        EXPECT_EQ(h.line(), std::string("argument") + c);
        EXPECT_EQ(h.m.openPopup(), F2);
        EXPECT_EQ(h.m.currentText(F2), "");
        EXPECT_EQ(h.m.completionStart(F2), ColNo(10));
        EXPECT_EQ(h.m.takeEvents(),
                  (std::vector<CompletionEvent>{{CompletionEvent::Closed, F2}, {CompletionEvent::Opened, F2}}));
        EXPECT_FALSE(h.m.timerDeadline());
    }
    // In the functions popup "(" is no trigger: after abs( it stays closed.
    Harness f({"abs"}, At(1, 4));
    f.key(K::F, Ctrl);
    f.type("(");
    EXPECT_EQ(f.line(), "abs(x)(");
    EXPECT_FALSE(f.m.openPopup());
    EXPECT_FALSE(f.m.timerDeadline());
}

TEST(Completion, OneUndoTakesBackTheWholeCompletion)
{
    Harness h({""}, At(1, 1));
    h.type("ab");
    h.wait(500);
    ASSERT_EQ(h.m.openPopup(), F1);
    h.key(K::Tab);
    ASSERT_EQ(h.line(), "abs(x)");
    Undo(h.s);
    EXPECT_EQ(h.line(), "ab");
    Redo(h.s);
    EXPECT_EQ(h.line(), "abs(x)");

    // With the character typed after it, outside the completion's group.
    Harness p({"x ABS"}, At(1, 6));
    p.key(K::F, Ctrl);
    p.type(")");
    ASSERT_EQ(p.line(), "x abs(x))");
    const std::size_t records = p.s.doc.undoList().size();
    ASSERT_GE(records, 3u);
    const int typedGroup = p.s.doc.undoList().at(records - 1).group;
    EXPECT_EQ(p.s.doc.undoList().at(records - 2).group, p.s.doc.undoList().at(records - 3).group);
    EXPECT_NE(p.s.doc.undoList().at(records - 2).group, typedGroup);
}

// The popup opens on the typed ab and completes; what comes after the
// completion is typed outside its group. One Undo takes back the typing, the
// entry and the removal of ab, which share no kind but the completion's
// group; one Redo does all of it again.
struct AfterCompletion {
    const char* name;
    std::optional<K> key; // completing key, if not the character
    std::string_view chars;
    std::string completed;
};
void PrintTo(const AfterCompletion& c, std::ostream* os) { *os << c.name; }


class CompletionTakenBackWhole : public testing::TestWithParam<AfterCompletion> {};

TEST_P(CompletionTakenBackWhole, WithWhatWasTypedAfterIt)
{
    const AfterCompletion& c = GetParam();
    Harness h({""}, At(1, 1));
    h.type("ab");
    h.wait(500);
    ASSERT_EQ(h.m.openPopup(), F1);
    if (c.key) h.key(*c.key);
    h.type(c.chars);
    ASSERT_EQ(h.line(), c.completed);
    ASSERT_FALSE(h.m.openPopup());
    Undo(h.s);
    EXPECT_EQ(h.line(), "ab");
    Redo(h.s);
    EXPECT_EQ(h.line(), c.completed);
    EXPECT_TRUE(h.s.doc.redoList().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Completion, CompletionTakenBackWhole,
    testing::Values(AfterCompletion{"EndOfTokenCharacter", std::nullopt, "(", "abs(x)("},
                    AfterCompletion{"Blank", std::nullopt, " ", "abs(x) "},
                    AfterCompletion{"TabThenTyping", K::Tab, "1", "abs(x)1"},
                    AfterCompletion{"EnterThenTyping", K::Enter, "12", "abs(x)12"}),
    [](const testing::TestParamInfo<AfterCompletion>& info) { return std::string(info.param.name); });

TEST(Completion, LineSelectionModeStillReplacesOnlyTheRange)
{
    Harness h({"one", "ab two"}, At(2, 3));
    h.s.selectionMode = SelectionMode::Line;
    h.key(K::F, Ctrl);
    h.key(K::Tab);
    EXPECT_EQ(Lines(h.s), (Text{"one", "abs(x) two"}));
    EXPECT_EQ(h.s.selectionMode, SelectionMode::Line);
}

TEST(Completion, InTheEmptyBuffer)
{
    EditorState s;
    std::int64_t now = 0;
    CompletionMachine m({[&] { return now; }, [] { return true; }});
    EXPECT_TRUE(m.keyDown(s, K::G, Ctrl));
    ASSERT_EQ(m.openPopup(), F2);
    EXPECT_TRUE(m.keyDown(s, K::Enter, NoMod));
    EXPECT_EQ(Lines(s), (Text{"argument"}));
}

// ---- Mouse --------------------------------------------------------------------

TEST(CompletionMouse, PressSelectsDoubleClickCompletes)
{
    Harness h({"x = "}, At(1, 5));
    h.key(K::G, Ctrl);
    ASSERT_EQ(h.m.shownCount(F2), 436);
    h.key(K::PageDown); // entry 8, top row 1
    h.m.pressRow(2);
    EXPECT_EQ(h.m.rows(F2).selected(), 3);
    h.m.pressRow(8); // below the visible rows
    EXPECT_EQ(h.m.rows(F2).selected(), 3);
    h.m.doubleClickRow(h.s, 0);
    EXPECT_EQ(h.line(), "x = " + std::string(h.m.shownEntry(F2, 1)));
    EXPECT_FALSE(h.m.openPopup());
}

TEST(CompletionMouse, WheelAndScrollBarMoveTheOpenPopupsSelection)
{
    Harness h({""}, At(1, 1));
    h.key(K::G, Ctrl);
    h.m.wheel(-120, 3, false);
    EXPECT_EQ(h.m.rows(F2).selected(), 3);
    h.m.scrollTo(20);
    EXPECT_EQ(h.m.rows(F2).top(), 20);
    EXPECT_EQ(h.m.rows(F2).selected(), 20);
    h.m.setRowsShown(F2, 12);
    h.key(K::PageDown);
    EXPECT_EQ(h.m.rows(F2).selected(), 32);
}

} // namespace

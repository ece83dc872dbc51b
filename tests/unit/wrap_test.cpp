// The "Applies to" wrap: the text it makes, where the caret comes back, and
// what Undo takes back afterwards.
#include "commands/applies_to.h"
#include "editor_fixture.h"

#include <gtest/gtest.h>

using namespace scrivelle;
using fixture::Lines;
using fixture::Make;
using Text = std::vector<std::string>;

namespace {

AppliesToBar Self()
{
    AppliesToBar bar;
    bar.selfChecked = true;
    return bar;
}

AppliesToBar Other()
{
    AppliesToBar bar;
    bar.otherChecked = true;
    return bar;
}

AppliesToBar Object(std::string name)
{
    AppliesToBar bar;
    bar.objectChecked = true;
    bar.objectName = std::move(name);
    return bar;
}

void Wrap(EditorState& s, const AppliesToBar& bar)
{
    StateEditorOps ops(s);
    WrapScript(ops, bar);
}

void Type(EditorState& s, std::string_view text)
{
    for (char c : text) TypeChar(s, static_cast<unsigned char>(c));
}

struct WrapCase {
    const char* what;
    Text lines;
    Pos caret;
    Pos anchor; // equal to caret: no selection
    AppliesToBar bar;
    Text expected;
    Pos caretAfter;
};

class WrapResult : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapResult, TextAndCaret)
{
    const WrapCase& c = GetParam();
    SCOPED_TRACE(c.what);
    EditorState s;
    for (const auto& l : c.lines) s.doc.insertLine(LineNo(s.lines().count() + 1), l);
    s.caret = c.caret;
    s.anchor = c.anchor;

    Wrap(s, c.bar);

    EXPECT_EQ(Lines(s), c.expected);
    EXPECT_EQ(s.caret, c.caretAfter);
    EXPECT_FALSE(s.hasSelection());
}

const WrapCase kWrapCases[] = {
        WrapCase{"empty, self", {}, {1, 1}, {1, 1}, Self(), {"with(self) {}"}, {1, 13}},
        WrapCase{"empty, other", {}, {1, 1}, {1, 1}, Other(), {"with(other) {}"}, {1, 14}},
        WrapCase{"object name of eight", {"x = 1;"}, {1, 3}, {1, 3}, Object("obj_ball"),
                 {"with(obj_ball) {x = 1;}"}, {1, 19}},
        WrapCase{"empty object name", {"ab"}, {1, 2}, {1, 2}, Object(""), {"with() {ab}"}, {1, 10}},
        WrapCase{"object name taken as typed", {"x"}, {1, 1}, {1, 1}, Object(" a){ "), {"with( a){ ) {x}"}, {1, 14}},
        WrapCase{"two lines, caret after the last character", {"a", "b"}, {2, 2}, {2, 2}, Self(),
                 {"with(self) {a", "b}"}, {2, 2}},
        WrapCase{"script ending in a line break", {"x", ""}, {1, 1}, {1, 1}, Other(), {"with(other) {x", "}"},
                 {1, 14}},
        // The selection is neither replaced nor wrapped alone: the caret
        // comes back where it began.
        WrapCase{"selection", {"abc", "def"}, {2, 2}, {1, 2}, Self(), {"with(self) {abc", "def}"}, {1, 14}},
        WrapCase{"selection made backwards", {"abc", "def"}, {1, 2}, {2, 2}, Self(), {"with(self) {abc", "def}"},
                 {1, 14}},
        // Index 5 (beyond "ab") plus 12 is 17, which lies on line 2 once
        // line 1 has grown to 14 characters.
        WrapCase{"caret beyond the end of its line", {"ab", "cd"}, {1, 6}, {1, 6}, Self(),
                 {"with(self) {ab", "cd}"}, {2, 2}},
        WrapCase{"nothing checked", {"ab"}, {1, 2}, {1, 2}, AppliesToBar{}, {"ab"}, {1, 2}},
};

INSTANTIATE_TEST_SUITE_P(AppliesTo, WrapResult, ::testing::ValuesIn(kWrapCases));

TEST(Wrap, ChoicesAreTestedObjectOtherSelf)
{
    // The window never checks two, but the order of the tests shows in
    // which header ends up outermost.
    EditorState s = Make({"x"});
    AppliesToBar bar = Object("o");
    bar.otherChecked = bar.selfChecked = true;
    Wrap(s, bar);
    EXPECT_EQ(Lines(s), (Text{"with(self) {with(other) {with(o) {x}}}"}));
}

TEST(Wrap, RepeatingAddsOneMoreHeaderAndBrace)
{
    EditorState s = Make({"a", "b"}, Pos(1, 2));
    Wrap(s, Self());
    Wrap(s, Self());
    EXPECT_EQ(Lines(s), (Text{"with(self) {with(self) {a", "b}}"}));
    EXPECT_EQ(s.caret, Pos(1, 26));
}

TEST(Wrap, LeavesTwoInsertionGroupsAndNoGroupBreak)
{
    EditorState s = Make({"abc", "de"}, Pos(2, 2));
    Wrap(s, Other());

    ASSERT_EQ(s.doc.undoList().size(), 2u);
    const UndoRecord& header = s.doc.undoList().at(0);
    const UndoRecord& brace = s.doc.undoList().at(1);
    EXPECT_EQ(header.kind, UndoKind::Insert);
    EXPECT_EQ(header.text, "with(other) {");
    EXPECT_EQ(brace.kind, UndoKind::Insert);
    EXPECT_EQ(brace.text, "}");
    EXPECT_NE(header.group, brace.group);
}

TEST(Wrap, OneUndoTakesBackTheWrapWithTheTypingBeforeIt)
{
    EditorState s = Make({"x"}, Pos(1, 2));
    Type(s, "abc");
    Wrap(s, Self());

    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"x"}));
    EXPECT_TRUE(s.doc.undoList().empty());

    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"with(self) {xabc}"}));
}

TEST(Wrap, AfterAKeyboardMoveOneUndoTakesBackOnlyTheWrap)
{
    EditorState s = Make({"x"}, Pos(1, 2));
    Type(s, "abc");
    Execute(s, Command::ecLeft);
    Wrap(s, Self());

    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"xabc"}));
    EXPECT_EQ(s.caret, Pos(1, 1));

    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"x"}));
}

} // namespace

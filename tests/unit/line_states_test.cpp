#include "core/editor_state.h"
#include "core/highlight_line_states.h"
#include "core/highlight_syntax.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace scrivelle {
namespace {

constexpr auto N = LineState::Normal;
constexpr auto C = LineState::BlockComment;

class LineStatesTest : public ::testing::Test {
protected:
    void load(const std::vector<std::string>& text)
    {
        RawLines::clear(s.doc);
        for (const std::string& line : text) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), line);
        states.sync(s);
    }
    void setLine(int n, const std::string& text)
    {
        RawLines::setLine(s.doc, LineNo(n), text);
        states.sync(s);
    }
    // The start state of every line, as the view would ask for them.
    std::vector<LineState> starts()
    {
        std::vector<LineState> out;
        for (int n = 1; n <= s.lines().count(); ++n) out.push_back(states.startState(LineNo(n)));
        return out;
    }

    EditorState s;
    LineStates states{s.doc};
};

TEST_F(LineStatesTest, TypingAndRemovingACommentOpeningChangesTheLinesBelow)
{
    load({"a = 1;", "b = 2;", "", "c */ d", "e"});
    EXPECT_EQ(starts(), (std::vector{N, N, N, N, N}));

    setLine(1, "a = 1; /*");
    EXPECT_EQ(starts(), (std::vector{N, C, C, C, N}));

    setLine(1, "a = 1;");
    EXPECT_EQ(starts(), (std::vector{N, N, N, N, N}));
}

TEST_F(LineStatesTest, EmptyLinesStayInsideAndALineStartingWithTheCloseEndsIt)
{
    load({"/* open", "", "", "*/x", "y"});
    EXPECT_EQ(starts(), (std::vector{N, C, C, C, N}));
    EXPECT_EQ(states.endState(LineNo(3)), C);
    EXPECT_EQ(states.endState(LineNo(4)), N);
}

TEST_F(LineStatesTest, RemovingTheLinesThatOpenACommentRestoresTheLinesBelow)
{
    load({"x", "/*", "a", "b", "*/", "c /* d", "e"});
    EXPECT_EQ(starts(), (std::vector{N, N, C, C, C, N, C}));
    // Whole lines go without any remaining line changing its bytes.
    RawLines::eraseLines(s.doc, LineNo(2), 1);
    states.sync(s);
    EXPECT_EQ(starts(), (std::vector{N, N, N, N, N, C}));
}

TEST_F(LineStatesTest, AnEditComputesOnlyUpToTheLineAskedFor)
{
    std::vector<std::string> text(1000, "x = y; // note");
    load(text);
    states.ensure(LineNo(1000));
    ASSERT_TRUE(states.complete());

    setLine(1, "/*");
    EXPECT_EQ(states.frontier(), LineNo(1));
    EXPECT_EQ(states.startState(LineNo(40)), C);
    EXPECT_EQ(states.frontier(), LineNo(40));
    EXPECT_TRUE(states.work(100));
    EXPECT_EQ(states.frontier(), LineNo(140));
    EXPECT_FALSE(states.work(10000));
    EXPECT_EQ(states.startState(LineNo(1000)), C);
}

// A changed line reports itself: whoever changes it has nothing to tell the
// states, which hear of it when the document's changed range is passed on.
TEST_F(LineStatesTest, AChangedLineReportsItselfToTheStates)
{
    load({"a", "b", "c", "d"});
    states.ensure(LineNo(4));
    RawLines::setLine(s.doc, LineNo(2), "/*");
    states.sync(s);
    EXPECT_EQ(starts(), (std::vector{N, N, C, C}));
}

// A whole state assigned over the editor's (as a command of the program may
// do) brings lines the states never saw; the assignment reports them all.
TEST_F(LineStatesTest, AStateAssignedOverTheOldOneReportsEveryLine)
{
    load({"/*", "b"});
    states.ensure(LineNo(2));
    EditorState other;
    RawLines::insertLine(other.doc, LineNo(1), "x");
    RawLines::insertLine(other.doc, LineNo(2), "y");
    other.doc.takeChangedFrom();
    s = std::move(other);
    states.sync(s);
    EXPECT_EQ(starts(), (std::vector{N, N}));
}

// The states that LineStates gives, however lazily it computes them, equal a
// full pass over the text, through random edits of every shape: lines
// changed, inserted and removed, several edits before one report, and the
// view and idle time asking for states in between.
TEST_F(LineStatesTest, LazyStatesEqualAFullPassAfterRandomEdits)
{
    const std::vector<std::string> pieces = {"x = 1;", "/*", "*/", "a /* b */ c", "// d /*", "'/*'", "",
                                             "*/ /*", "'", "e */ f", "/**/", "g"};
    std::mt19937 rng(7);
    const auto piece = [&] { return pieces[rng() % pieces.size()] + pieces[rng() % pieces.size()]; };
    std::vector<std::string> text;
    for (int i = 0; i < 300; ++i) text.push_back(piece());
    load(text);

    for (int round = 0; round < 3000; ++round) {
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int e = 0; e < edits; ++e) {
            const int count = s.lines().count();
            const int n = 1 + static_cast<int>(rng() % (count + 1));
            switch (rng() % 4) {
            case 0:
                if (n <= count) RawLines::setLine(s.doc, LineNo(n), piece());
                break;
            case 1:
                RawLines::insertLine(s.doc, LineNo(n), piece());
                break;
            case 2:
                if (n <= count) RawLines::eraseLines(s.doc, LineNo(n), std::min(1 + static_cast<int>(rng() % 4), count - n + 1));
                break;
            case 3:
                if (count == 0) RawLines::insertLine(s.doc, LineNo(1), piece());
                break;
            }
            s.checkInvariant();
        }
        states.sync(s);
        if (rng() % 3 == 0) states.work(1 + static_cast<int>(rng() % 50));
        const int count = s.lines().count();
        for (int probe = 0; probe < 4 && count > 0; ++probe) {
            const LineNo n(1 + static_cast<int>(rng() % count));
            ASSERT_EQ(states.startState(n), StartStateByFullPass(s.lines(), n)) << "line " << n.v << ", round " << round;
        }
    }
    for (int n = 1; n <= s.lines().count(); ++n)
        ASSERT_EQ(states.startState(LineNo(n)), StartStateByFullPass(s.lines(), LineNo(n))) << n;
}

// Bracket matching asks which characters are code.
struct CodeCase {
    std::vector<std::string> lines;
    Pos pos;
    bool code;
};

class IsCodeTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(IsCodeTable, CommentsAndStringsAreNotCode)
{
    const CodeCase& c = GetParam();
    EditorState s;
    for (const std::string& line : c.lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), line);
    const Highlighter h;
    LineStates states(s.doc);
    const HighlightSyntax withStates(h, &states);
    const HighlightSyntax withoutStates(h);
    EXPECT_EQ(withStates.isCode(s, c.pos), c.code);
    EXPECT_EQ(withoutStates.isCode(s, c.pos), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Brackets, IsCodeTable,
    ::testing::Values(CodeCase{{"f(a)"}, At(1, 4), true},
                      CodeCase{{"f(a) // )"}, At(1, 9), false},
                      CodeCase{{"f('(')"}, At(1, 4), false},
                      CodeCase{{"f(\"(\")"}, At(1, 4), true},       // a double-quoted text is code
                      CodeCase{{"f(a /* ) */ )"}, At(1, 8), false},
                      CodeCase{{"f(a /* ) */ )"}, At(1, 13), true},
                      CodeCase{{"/* x", "(", "*/ ("}, At(2, 1), false}, // in a comment from the line above
                      CodeCase{{"/* x", "(", "*/ ("}, At(3, 4), true},
                      CodeCase{{"#(", "$("}, At(1, 2), true},         // "#" strings hold digits only
                      CodeCase{{std::string("a\0/*(x", 6)}, At(1, 5), true}, // nothing is tokenized after a NUL
                      CodeCase{{"'abc"}, At(1, 9), true}));            // beyond the end of the line

TEST(HighlightSyntax, WordCharactersAreTheHighlighters)
{
    const Highlighter h;
    const HighlightSyntax syntax(h);
    EXPECT_FALSE(syntax.isWordChar(' '));
    EXPECT_FALSE(syntax.isWordChar('\t'));
    EXPECT_TRUE(syntax.isWordChar('='));
    EXPECT_TRUE(syntax.isWordChar(0xFF));
}

} // namespace
} // namespace scrivelle

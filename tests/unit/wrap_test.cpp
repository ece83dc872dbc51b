// The "Applies to" wrap: the text it makes, where the caret comes back, and
// what Undo takes back afterwards; and that it leaves exactly what it left
// when it walked to the end of the text through the whole text's copy.
#include "commands/applies_to.h"
#include "editor_fixture.h"

#include "core/caret_view.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <type_traits>
#include <variant>

using namespace scrivelle;
using fixture::Lines;
using fixture::Make;
using Text = std::vector<std::string>;

namespace {

// Only one choice is set here; the other two keep the defaults of AppliesToBar, which count as
// unchecked: the "nothing checked" case wraps with a plain AppliesToBar{} and expects the text
// unchanged.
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

// The name is passed on as given, with no trimming and no check, so cases can hand the wrap an
// empty name, one with blanks and brackets, or one with a NUL in it.
AppliesToBar Object(std::string name)
{
    AppliesToBar bar;
    bar.objectChecked = true;
    bar.objectName = std::move(name);
    return bar;
}

void Wrap(EditorState& s, const AppliesToBar& bar) { WrapScript(s, bar); }

// Sends the text byte by byte through TypeChar, so it leaves the undo records that real typing
// leaves. The tests below depend on that: a wrap right after typing joins the typed run.
void Type(EditorState& s, std::string_view text)
{
    for (char c : text) TypeChar(s, static_cast<unsigned char>(c));
}

// One wrap from a given state. The mode stands last and has a default, so a row names it only when
// it starts in another selection mode.
struct WrapCase {
    const char* what;
    Text lines;
    Pos caret;
    Pos anchor; // equal to caret: no selection
    AppliesToBar bar;
    Text expected;
    // Worked out as a character index: the index where the selection starts, plus the header's
    // length, turned back into a line and column. In the case "object name of eight", column 3 is
    // index 2, the header has 16 characters, and index 18 is column 19.
    Pos caretAfter;
    SelectionMode mode = SelectionMode::Normal;
};

class WrapResult : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapResult, TextAndCaret)
{
    const WrapCase& c = GetParam();
    SCOPED_TRACE(c.what);
    EditorState s;
    // Appends each line behind the last one. A case without lines skips the loop and so wraps a
    // buffer of zero lines, which is not the same start as one empty line.
    for (const auto& l : c.lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
    s.selectionMode = c.mode;
    // Caret and anchor are assigned directly, so that the wrap meets them exactly as the case
    // states them, even a column beyond the end of its line.
    s.caret = c.caret;
    s.anchor = c.anchor;

    Wrap(s, c.bar);

    EXPECT_EQ(Lines(s), c.expected);
    EXPECT_EQ(s.caret, c.caretAfter);
    // Holds for the cases that start with a selection too: the wrap gives back only the place
    // where it began, not its extent.
    EXPECT_FALSE(s.hasSelection());
}

// The closing brace goes straight behind the last character, with no line break of its own. When
// the last line is empty, as in {"x", ""}, the brace is therefore alone on that line.
const WrapCase kWrapCases[] = {
        WrapCase{"empty, self", {}, At(1, 1), At(1, 1), Self(), {"with(self) {}"}, At(1, 13)},
        WrapCase{"empty, other", {}, At(1, 1), At(1, 1), Other(), {"with(other) {}"}, At(1, 14)},
        WrapCase{"object name of eight", {"x = 1;"}, At(1, 3), At(1, 3), Object("obj_ball"),
                 {"with(obj_ball) {x = 1;}"}, At(1, 19)},
        WrapCase{"empty object name", {"ab"}, At(1, 2), At(1, 2), Object(""), {"with() {ab}"}, At(1, 10)},
        WrapCase{"object name taken as typed", {"x"}, At(1, 1), At(1, 1), Object(" a){ "), {"with( a){ ) {x}"}, At(1, 14)},
        WrapCase{"two lines, caret after the last character", {"a", "b"}, At(2, 2), At(2, 2), Self(),
                 {"with(self) {a", "b}"}, At(2, 2)},
        WrapCase{"script ending in a line break", {"x", ""}, At(1, 1), At(1, 1), Other(), {"with(other) {x", "}"},
                 At(1, 14)},
        // The selection is neither replaced nor wrapped alone: the caret
        // comes back where it began.
        WrapCase{"selection", {"abc", "def"}, At(2, 2), At(1, 2), Self(), {"with(self) {abc", "def}"}, At(1, 14)},
        WrapCase{"selection made backwards", {"abc", "def"}, At(1, 2), At(2, 2), Self(), {"with(self) {abc", "def}"},
                 At(1, 14)},
        // Index 5 (beyond "ab") plus 12 is 17, which lies on line 2 once
        // line 1 has grown to 14 characters.
        WrapCase{"caret beyond the end of its line", {"ab", "cd"}, At(1, 6), At(1, 6), Self(),
                 {"with(self) {ab", "cd}"}, At(2, 2)},
        WrapCase{"nothing checked", {"ab"}, At(1, 2), At(1, 2), AppliesToBar{}, {"ab"}, At(1, 2)},
        // A column selection starts at its end that comes first in the
        // text: anchor 3:2, caret 1:5 gives index 4, the caret's place.
        WrapCase{"column selection from the bottom left", {"abcdef", "gh", "ijklmn"}, At(1, 5), At(3, 2), Self(),
                 {"with(self) {abcdef", "gh", "ijklmn}"}, At(1, 17), SelectionMode::Column},
};

// No name generator is given, so gtest numbers the cases; the trace set in the test body is what
// tells which one failed.
INSTANTIATE_TEST_SUITE_P(AppliesTo, WrapResult, ::testing::ValuesIn(kWrapCases));

TEST(Wrap, ChoicesAreTestedObjectOtherSelf)
{
    // The window never checks two, but the order of the tests shows in
    // which header ends up outermost.
    EditorState s = Make({"x"});
    AppliesToBar bar = Object("o");
    // Each checked choice wraps the result of the one before it, so the first one tested, the
    // object, ends up innermost and self outermost.
    bar.otherChecked = bar.selfChecked = true;
    Wrap(s, bar);
    EXPECT_EQ(Lines(s), (Text{"with(self) {with(other) {with(o) {x}}}"}));
}

TEST(Wrap, RepeatingAddsOneMoreHeaderAndBrace)
{
    EditorState s = Make({"a", "b"}, At(1, 2));
    Wrap(s, Self());
    Wrap(s, Self());
    EXPECT_EQ(Lines(s), (Text{"with(self) {with(self) {a", "b}}"}));
    // Each wrap moves the caret on by the 12 characters of its header: index 1 becomes 13, then
    // 25, which is column 26.
    EXPECT_EQ(s.caret, At(1, 26));
}

TEST(Wrap, LeavesTwoInsertionGroupsAndNoGroupBreak)
{
    EditorState s = Make({"abc", "de"}, At(2, 2));
    Wrap(s, Other());

    // One record for each insertion and nothing else. ASSERT stops the test here on another count,
    // before at(0) and at(1) are read.
    ASSERT_EQ(s.doc.undoList().size(), 2u);
    const UndoRecord& header = s.doc.undoList().at(0);
    const UndoRecord& brace = s.doc.undoList().at(1);
    EXPECT_EQ(header.kind, UndoKind::Insert);
    // std::get throws when the record holds another kind of change, so this line checks the
    // alternative as well as the text.
    EXPECT_EQ(std::get<TextInserted>(header.change).text, "with(other) {");
    EXPECT_EQ(brace.kind, UndoKind::Insert);
    EXPECT_EQ(std::get<TextInserted>(brace.change).text, "}");
    // The two insertions have different groups, yet one Undo takes both back, as the next test
    // shows: they are joined by being of the same kind, not by a shared group.
    EXPECT_NE(header.group, brace.group);
}

TEST(Wrap, OneUndoTakesBackTheWrapWithTheTypingBeforeIt)
{
    EditorState s = Make({"x"}, At(1, 2));
    Type(s, "abc");
    Wrap(s, Self());

    // The typed letters, the header and the brace are all insertions with no break between them,
    // so a single step removes the lot and empties the list. The Redo below joins them again in
    // the same way.
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"x"}));
    EXPECT_TRUE(s.doc.undoList().empty());

    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"with(self) {xabc}"}));
}

TEST(Wrap, AfterAKeyboardMoveOneUndoTakesBackOnlyTheWrap)
{
    EditorState s = Make({"x"}, At(1, 2));
    Type(s, "abc");
    // The caret key ends the typed run. Without it the first Undo would take back "abc" along with
    // the wrap, as in the test above.
    Execute(s, Command::ecLeft);
    Wrap(s, Self());

    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"xabc"}));
    // The caret ends where the removed header began, not at column 4, where it stood before the
    // wrap.
    EXPECT_EQ(s.caret, At(1, 1));

    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"x"}));
}

// ---- The same result as the wrap through character indexes ----------------

// The wrap as it was made of the editor's operations, each followed by the
// view scrolling the caret into sight, as the editor on screen did after
// every operation: it found the end through the length of the whole text.
void WrapThroughIndexes(EditorState& s, const AppliesToBar& bar)
{
    // Scrolling after every operation matters for the comparison: the jumps to the start and the
    // end of the text can each move the view, and Everything compares the top line and left column
    // that result.
    const auto step = [&](auto op) {
        op();
        ScrollCaretIntoView(s);
    };
    const auto once = [&](const std::string& header) {
        // Must be read first, as the next step already moves the caret to index 0 and the old
        // selection start would be lost.
        const CharIndex start = SelectionStart(s);
        step([&] { SetSelectionStart(s, CharIndex(0)); });
        step([&] { ReplaceSelection(s, header); });
        // The size is taken after the header went in, so the index is the end of the lengthened
        // text. Measured earlier, it would put the brace short of the end by the header's length.
        step([&] { SetSelectionStart(s, CharIndex(static_cast<std::int64_t>(WholeText(s).size()))); });
        step([&] { ReplaceSelection(s, "}"); });
        // Adds the header's length to the old start, since everything moved back by that much.
        // Because this is an index and not a column, a caret beyond its line's end can come back
        // on a later line.
        step([&] { SetSelectionStart(s, CharIndex(start.v + static_cast<std::int64_t>(header.size()))); });
    };
    // Separate tests, not a chain of else, so several headers can nest. Their order has to match
    // that of WrapScript, or the nesting would differ whenever more than one choice is checked.
    if (bar.objectChecked) once(AppliesToHeader(AppliesTo::Object, bar.objectName));
    if (bar.otherChecked) once(AppliesToHeader(AppliesTo::Other, bar.objectName));
    if (bar.selfChecked) once(AppliesToHeader(AppliesTo::Self, bar.objectName));
}

std::string Show(Pos p)
{
    std::ostringstream o;
    o << '(' << p.line.v << ',' << p.col.v << ')';
    return o.str();
}

// Writes a record out as text, so that two histories can be compared as strings and a failure
// shows which part differs. A field added to a record or to one of its changes goes unchecked
// until it is printed here.
std::string Show(const UndoRecord& r)
{
    std::ostringstream o;
    o << "kind " << int(r.kind) << " mode " << int(r.mode) << " change " << r.change.index();
    std::visit(
        [&](const auto& c) {
            using C = std::decay_t<decltype(c)>;
            // Chosen by the members an alternative has, not by its type: any change with a start
            // and a text is printed this way, and it must then have an end too. In a generic
            // lambda a missing member just makes the condition false.
            if constexpr (requires { c.start; c.text; })
                o << " " << Show(c.start) << "-" << Show(c.end) << " text \"" << c.text << "\"";
            if constexpr (requires { c.pad; }) o << " pad " << c.pad;
            if constexpr (std::is_same_v<C, ColumnInserted>) {
                o << " linesBefore";
                for (const std::string& l : c.linesBefore) o << " \"" << l << "\"";
                o << " added " << c.linesAdded;
            }
            if constexpr (std::is_same_v<C, PrefixesChanged>) {
                o << " from line " << c.first.v << (c.inserted ? " inserted" : " removed");
                for (const std::string& p : c.prefixes) o << " \"" << p << "\"";
            }
        },
        r.change);
    o << " group " << r.group << " before " << Show(r.caretBefore) << "/" << Show(r.anchorBefore);
    return o.str();
}

std::vector<std::string> Records(const UndoList& list)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(Show(list.at(i)));
    return out;
}

// Everything a command can leave behind in the state.
std::vector<std::string> Everything(const EditorState& s)
{
    std::vector<std::string> out;
    for (int n = 1; n <= s.lines().count(); ++n)
        out.push_back("line " + std::string(s.lines().text(LineNo(n))) + " state " +
                      std::to_string(s.lines().state(LineNo(n))));
    out.push_back("style " + std::to_string(int(s.doc.lineBreakStyle())));
    out.push_back("caret " + Show(s.caret) + " anchor " + Show(s.anchor) + " mode " +
                  std::to_string(int(s.selectionMode)) + " insert " + std::to_string(s.insertMode));
    out.push_back("view top " + std::to_string(s.topLine.v) + " left " + std::to_string(s.leftColumn.v) + " size " +
                  std::to_string(s.visibleLines) + "x" + std::to_string(s.visibleColumns));
    // The mark is optional, so "none" is written when there is none; dereferencing it without the
    // test would be undefined.
    out.push_back("changed from " + (s.doc.changedFrom() ? std::to_string(s.doc.changedFrom()->v) : std::string("none")));
    // The group counters print nothing a user sees in the text, but a difference here could make
    // later edits group differently, so they are compared as well.
    out.push_back("group " + std::to_string(s.doc.currentGroup()) + " depth " + std::to_string(s.doc.groupDepth()) +
                  " group undo " + std::to_string(s.groupUndo));
    for (const std::string& r : Records(s.doc.undoList())) out.push_back("undo " + r);
    for (const std::string& r : Records(s.doc.redoList())) out.push_back("redo " + r);
    for (const auto& b : s.doc.bookmarks) out.push_back("bookmark " + (b ? Show(*b) : std::string("none")));
    return out;
}

// A starting state described by plain values, so that Build can make two equal editors from it.
// view and typed return the object itself and can be chained onto a constructor call in the table;
// the entry copies the result before the temporary ends.
struct Start {
    // Needed because the constructor below suppresses the implicit one, and RandomStates fills a
    // Start field by field.
    Start() = default;
    Start(Text l, Pos c, Pos a, SelectionMode m = SelectionMode::Normal)
        : lines(std::move(l)), caret(c), anchor(a), mode(m)
    {
    }
    Start& view(LineNo top, int rows, DisplayCol left = DisplayCol(1), int cols = 80)
    {
        topLine = top;
        visibleLines = rows;
        leftColumn = left;
        visibleColumns = cols;
        return *this;
    }
    Start& typed(std::string text, int undos = 0)
    {
        typedBefore = std::move(text);
        undosBefore = undos;
        return *this;
    }

    Text lines;
    Pos caret;
    Pos anchor;
    SelectionMode mode = SelectionMode::Normal;
    LineNo topLine{1};
    int visibleLines = 20;
    DisplayCol leftColumn{1};
    int visibleColumns = 80;
    std::string typedBefore; // typed at the caret first, making undo records
    int undosBefore = 0;     // then taken back, filling the redo list
};

// Makes the editor in a fixed order: lines, typing at the caret, undos, then selection and view.
// The later steps put right what the earlier ones moved.
EditorState Build(const Start& st)
{
    EditorState s;
    for (const auto& l : st.lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
    s.visibleLines = st.visibleLines;
    s.visibleColumns = st.visibleColumns;
    s.selectionMode = st.mode;
    SetCaret(s, st.caret);
    Type(s, st.typedBefore);
    for (int i = 0; i < st.undosBefore; ++i) Undo(s);
    // Typing and undoing moved the caret, so both ends are set again here. They refer to the text
    // as it is now: with "x" and "abc" typed at column 2, the caret goes back between x and a.
    SetAnchor(s, st.anchor);
    SetCaret(s, st.caret, true);
    s.topLine = st.topLine;
    s.leftColumn = st.leftColumn;
    // The random starts may ask for a top line or left column that does not suit the text, so the
    // view is clamped before either wrap sees it.
    ClampView(s);
    // Called for its effect, the result being dropped: the mark left by building the text should
    // not mix with what the wrap itself marks as changed.
    s.doc.takeChangedFrom();
    return s;
}

// Both wraps from the same start, compared in everything.
void ExpectSameAsThroughIndexes(const Start& start, const AppliesToBar& bar, const std::string& what)
{
    // Built twice from the same description instead of copied, so neither wrap can touch the state
    // of the other.
    EditorState ours = Build(start);
    EditorState reference = Build(start);
    WrapScript(ours, bar);
    WrapThroughIndexes(reference, bar);
    EXPECT_EQ(Everything(ours), Everything(reference)) << what;
}

struct DiffCase {
    const char* what;
    Start start;
    AppliesToBar bar;
};

Text ShortLines(int count, const std::string& line)
{
    return Text(static_cast<std::size_t>(count), line);
}

// The name is set even when the object choice is not checked, so these cases also show that it
// leaves the other two headers alone.
AppliesToBar Checked(bool object, bool other, bool self, std::string name = "o")
{
    AppliesToBar bar;
    bar.objectChecked = object;
    bar.otherChecked = other;
    bar.selfChecked = self;
    bar.objectName = std::move(name);
    return bar;
}

const DiffCase kDiffCases[] = {
    {"empty buffer", Start({}, At(1, 1), At(1, 1)), Self()},
    {"empty buffer, caret beyond the end", Start({}, At(1, 5), At(1, 5)), Other()},
    {"one empty line", Start({""}, At(1, 1), At(1, 1)), Self()},
    {"one empty line, caret beyond the end", Start({""}, At(1, 4), At(1, 4)), Object("ob")},
    {"caret beyond the end onto the next line", Start({"ab", "cd"}, At(1, 6), At(1, 6)), Self()},
    {"caret far beyond the end over many short lines", Start(ShortLines(30, "x"), At(2, 40), At(2, 40)), Self()},
    {"caret beyond the end of the last line", Start({"ab", "cd"}, At(2, 9), At(2, 9)), Self()},
    {"caret at the end of a line longer than the caret limit",
     Start({std::string(1100, 'a'), "b"}, At(1, 1101), At(1, 1101)), Other()},
    {"selection", Start({"abc", "def"}, At(2, 2), At(1, 2)), Self()},
    {"selection made backwards", Start({"abc", "def"}, At(1, 2), At(2, 2)), Self()},
    {"column selection", Start({"abcdef", "gh", "ijklmn"}, At(3, 5), At(1, 2), SelectionMode::Column), Self()},
    {"column selection beyond the line ends", Start({"ab", "c", "de"}, At(3, 9), At(1, 7), SelectionMode::Column),
     Other()},
    {"column mode, no selection", Start({"ab", "cd"}, At(2, 2), At(2, 2), SelectionMode::Column), Self()},
    {"line selection", Start({"ab", "cd", "ef"}, At(3, 1), At(2, 2), SelectionMode::Line), Self()},
    {"all three checked", Start({"x", "y"}, At(2, 2), At(2, 2)), Checked(true, true, true)},
    {"other and self checked", Start({"x"}, At(1, 2), At(1, 2)), Checked(false, true, true)},
    {"nothing checked", Start({"x"}, At(1, 2), At(1, 2)), Checked(false, false, false)},
    {"a last line that is empty", Start({"x", ""}, At(2, 1), At(2, 1)), Other()},
    {"a last line that is empty, caret beyond it", Start({"x", ""}, At(2, 3), At(2, 3)), Self()},
    {"a NUL in the object name, caret on line 1", Start({"ab", "cd"}, At(1, 2), At(1, 2)),
     Object(std::string("a\0b", 3))},
    {"a NUL in the object name, caret on line 2", Start({"ab", "cd"}, At(2, 2), At(2, 2)),
     Object(std::string("a\0b", 3))},
    {"view in the middle of a long script", Start(ShortLines(40, "line"), At(20, 3), At(20, 3)).view(LineNo(18), 5),
     Self()},
    {"view scrolled sideways, tabs on the last line",
     Start({"a", "\t\tb\tc"}, At(1, 2), At(1, 2)).view(LineNo(1), 3, DisplayCol(6), 4), Object("a_long_object_name")},
    {"typing just before", Start({"x"}, At(1, 2), At(1, 2)).typed("abc"), Self()},
    {"typing just before, then taken back", Start({"x"}, At(1, 2), At(1, 2)).typed("ab", 1), Self()},
};

TEST(WrapSameAsThroughIndexes, Cases)
{
    for (const DiffCase& c : kDiffCases) ExpectSameAsThroughIndexes(c.start, c.bar, c.what);
}

TEST(WrapSameAsThroughIndexes, RandomStates)
{
    // The seed is fixed, so a round reported as failing comes up again when the test is run again.
    std::mt19937 rng(20240611);
    // Gives 0 to n - 1. n must be above zero, which is why the calls that depend on the line count
    // use max(1, count).
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::string names[] = {"", "o", "obj_ball", std::string("a\0b", 3), "with(", std::string(40, 'n')};
    for (int round = 0; round < 3000; ++round) {
        Start st;
        const int count = pick(7);
        for (int i = 0; i < count; ++i) {
            // One line in ten has 1020 to 1039 characters, to lie on both sides of the caret's
            // column limit; the others have 0 to 7.
            const int length = pick(10) == 0 ? 1020 + pick(20) : pick(8);
            std::string line;
            // The literal has seven characters, so index 7 is its terminating NUL: the lines
            // contain NUL bytes as well as tabs, blanks and comment and quote characters.
            for (int k = 0; k < length; ++k) line += "ab\t /*'"[pick(8)];
            st.lines.push_back(line);
        }
        const auto randomPos = [&] {
            // Reaches one line past the last, and one column in four may lie as far out as 1100,
            // so positions outside the text are tried too.
            const int line = 1 + pick(std::max(1, count) + 1);
            const int col = pick(4) == 0 ? 1 + pick(1100) : 1 + pick(12);
            return At(line, col);
        };
        st.caret = randomPos();
        st.anchor = pick(2) == 0 ? st.caret : randomPos();
        st.mode = static_cast<SelectionMode>(pick(3));
        st.visibleLines = 1 + pick(6);
        st.visibleColumns = 1 + pick(20);
        st.topLine = LineNo(1 + pick(std::max(1, count)));
        st.leftColumn = DisplayCol(1 + pick(30));
        if (pick(3) == 0) st.typedBefore = std::string(static_cast<std::size_t>(1 + pick(3)), "xy"[pick(2)]);
        st.undosBefore = pick(2);
        // pick(6) has to match the number of entries in names. In about one round of eight nothing
        // is checked, and both wraps must then leave the state alone.
        const AppliesToBar bar = Checked(pick(2) == 0, pick(2) == 0, pick(2) == 0, names[pick(6)]);
        ExpectSameAsThroughIndexes(st, bar, "round " + std::to_string(round));
        // Stops at the first failing round, as each failure prints two complete states.
        if (::testing::Test::HasFailure()) break;
    }
}

} // namespace

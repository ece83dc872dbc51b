// Find, Replace and Replace All over the core's state.
#include "editor_fixture.h"
#include "search/find_commands.h"
#include "pos_at.h"
#include "search_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace scrivelle::search {
namespace {

using fixture::Loaded;

using fixture::Lines;
using fixture::Make;


// ---- Matching within a line ----------------------------------------------------

struct LineCase {
    const char* pattern;
    const char* flags; // c: match case, w: whole word, x: regular expression
    std::string line;
    // The search starts here, but the expected offset still counts from the start of the line:
    // "ab" in "abab" from 1 is found at 2, not at 1.
    std::size_t from;
    int offset; // -1: no match
    std::size_t length;
};

TEST(SearchMatcher, FindsTheFirstMatchFromAnOffset)
{
    const LineCase cases[] = {
        {"abc", "", "xxabcxx", 0, 2, 3},
        {"abc", "", "xxABCxx", 0, 2, 3},          // case ignored by default
        {"abc", "c", "xxABCxxabc", 0, 7, 3},      // match case
        {"abc", "c", "xxABCxx", 0, -1, 0},
        {"ab", "", "abab", 1, 2, 2},              // from an offset
        {"aa", "", "aaaa", 1, 1, 2},              // overlapping candidates
        {"x", "", "x", 0, 0, 1},                  // at the line's start and end
        {"end", "", "the end", 0, 4, 3},
        {"foo", "w", "foobar foo_x foo", 0, 13, 3},   // whole word: GML names
        {"foo", "w", "(foo)", 0, 1, 3},
        {"foo", "w", "foo1 foo", 0, 5, 3},
        {"[", "", "a[b", 0, 1, 1},                // plain text is no pattern
        {"b+", "x", "abbbc", 0, 1, 3},
        {"B+", "x", "abbbc", 0, 1, 3},            // regex ignores case by default
        {"B+", "xc", "abbbc", 0, -1, 0},
        {"^a", "x", "aa", 1, -1, 0},              // ^ is the line's start only
        {"a$", "x", "aa", 0, 1, 1},               // $ its end
        {"x*", "x", "ab", 0, 0, 0},               // an empty match
        {"\\bfoo\\b", "x", "foofoo foo", 0, 7, 3},
        {"o", "xw", "foo o", 0, 4, 1},            // whole word with a regex
        {"é", "", "caf\xe9", 0, -1, 0},           // (the box's text arrives as code page bytes)
        {"\xe9", "", "caf\xe9", 0, 3, 1},
        {"\xc9", "", "caf\xe9", 0, 3, 1},         // the code page's letters fold too: É finds é
        {"\xe9t\xe9", "", "\xc9T\xc9", 0, 0, 3},   // été finds ÉTÉ
        {"\xe9", "c", "caf\xc9", 0, -1, 0},        // not with Match case
        {"\x8a", "", "a\x9a", 0, 1, 1},            // Š finds š
        {"\xff", "", "a\x9f", 0, 1, 1},            // ÿ finds Ÿ
        {"\xd7", "", "\xf7", 0, -1, 0},            // × and ÷ are no letters
        {"\xdf", "", "SS", 0, -1, 0},              // nor does ß stand for SS
        {"\xe9+", "x", "caf\xc9\xe9", 0, 3, 2},    // in a regular expression too
        {"[\xe0-\xef]x", "x", "\xc9X", 0, 0, 2},  // and in its classes
        {"\xe9", "xc", "caf\xc9", 0, -1, 0},
        {"\\w", "x", "\xe9" "a", 0, 1, 1},        // \w stays the characters of GML names
    };
    for (const LineCase& c : cases) {
        const Matcher m(c.pattern, Opt(c.flags));
        ASSERT_TRUE(m.ok()) << c.pattern << ": " << m.error();
        const auto found = m.next(c.line, c.from);
        if (c.offset < 0) {
            EXPECT_FALSE(found) << c.pattern << " in " << c.line;
        } else {
            ASSERT_TRUE(found) << c.pattern << " in " << c.line;
            EXPECT_EQ(found->offset, static_cast<std::size_t>(c.offset)) << c.pattern << " in " << c.line;
            EXPECT_EQ(found->length, c.length) << c.pattern << " in " << c.line;
        }
    }
}

TEST(SearchMatcher, NulBytesAreCharacters)
{
    using namespace std::string_literals;
    // The s suffix keeps the NULs; as a plain C string the line would end after the a. The bytes
    // sit at a 0, NUL 1, b 2, NUL 3, c 4, so "\0c" is found at 3 and b with its NUL at 2.
    const std::string line = "a\0b\0c"s;
    const Matcher plain("\0c"s, {});
    ASSERT_TRUE(plain.next(line, 0));
    EXPECT_EQ(plain.next(line, 0)->offset, 3u);
    // Here the pattern holds no NUL itself but the escape \x00, which the regular expression
    // engine decodes; the plain pattern above carries the real byte.
    const Matcher regex("b\\x00"s, Opt("x"));
    ASSERT_TRUE(regex.next(line, 0));
    EXPECT_EQ(regex.next(line, 0)->offset, 2u);
}

TEST(SearchMatcher, BadPatternsReportThemselves)
{
    // The line searched below contains "a(b" literally, so finding nothing shows that a broken
    // expression does not fall back to a plain text search. An empty pattern is refused in the
    // same way.
    const Matcher bad("a(b", Opt("x"));
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("missing closing parenthesis"), std::string::npos) << bad.error();
    EXPECT_FALSE(bad.next("a(b", 0));
    EXPECT_FALSE(Matcher("", {}).ok());
}

TEST(SearchMatcher, CatastrophicPatternStopsAtItsLimit)
{
    // (a+)+ can divide a run of 40 a's in 2^39 ways, and the b after the run makes $ fail for each
    // of them. The pattern itself is valid, so ok() holds and the trouble shows up during the
    // search.
    const Matcher m("(a+)+$", Opt("x"));
    ASSERT_TRUE(m.ok());
    const std::string line(40, 'a');
    EXPECT_FALSE(m.next(line + "b", 0));
    // next() returns nothing both when there is no match and when it gives up; overLimit() tells
    // the two apart and is read after the search.
    EXPECT_TRUE(m.overLimit());
}

TEST(SearchMatcher, PreviousFindsTheLastMatchBeforeAnOffset)
{
    // The matches start at 0, 3 and 6, and it is the start that has to lie before the offset. From
    // 6 the one at 6 is out, which leaves 3; from 7 it counts, although it ends at 8.
    const Matcher m("ab", {});
    EXPECT_EQ(m.previous("ab ab ab", 6)->offset, 3u);
    EXPECT_EQ(m.previous("ab ab ab", 7)->offset, 6u);
    EXPECT_FALSE(m.previous("ab ab ab", 0));
}

TEST(SearchMatcher, ExpandsGroupsAndEscapes)
{
    const Matcher m("(?<name>\\w+)=(\\d+)", Opt("x"));
    ASSERT_TRUE(m.ok());
    const std::string line = "x a=12 y";
    const auto found = m.next(line, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(m.expand(line, *found, "$2=$1"), "12=a");
    EXPECT_EQ(m.expand(line, *found, "${name}:${2}"), "a:12");
    EXPECT_EQ(m.expand(line, *found, "$$1\\n\\t\\\\"), "$1\n\t\\");
    EXPECT_EQ(m.expand(line, *found, "a\\rb\\r\\n"), "a\rb\r\n"); // \r is a carriage return
    EXPECT_EQ(m.expand(line, *found, "$9"), ""); // no such group
    const Matcher plain("a=", {});
    EXPECT_EQ(plain.expand(line, *plain.next(line, 0), "$1\\n"), "$1\\n"); // plain text stays as it is
}

// ---- The scan over the buffer --------------------------------------------------

// The first match at or after (line, from), line by line: what the scan must
// agree with, however the lines are stored.
std::optional<FoundMatch> Reference(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t from)
{
    // The offset applies to the first line alone; each later line is searched from its start.
    // Running past the last line ends the search without wrapping.
    for (; line <= lines.last(); line = line + 1, from = 0)
        if (const auto f = m.next(lines.text(line), from)) return FoundMatch{line, *f};
    return std::nullopt;
}

TEST(SearchScan, AgreesWithALineByLineSearchOverLoadedAndEditedLines)
{
    std::mt19937 rng(7);
    const char alphabet[] = {'a', 'b', 'A', '_', ' ', '\0', '\r', '\n'};
    const char* patterns[] = {"ab", "a", "b_", "Ab", "aa", "a\\s*b", "b$", "^a", "[ab]{3}", "a(?!b)", "a\\s*+$", "\\bb", "$", "a*", "(?s)a.b", "\\s",
                              "(?-m)^a", "(?i-m)b$", "(?^)^a", "(?-i:b)$"};
    for (int round = 0; round < 60; ++round) {
        std::string bytes;
        const int n = static_cast<int>(rng() % 200);
        for (int i = 0; i < n; ++i) bytes += alphabet[rng() % sizeof alphabet];
        EditorState s = Loaded(bytes);
        // Some lines edited, so runs of the block are broken up.
        for (int k = 1; k <= s.lines().count(); k += 3 + static_cast<int>(rng() % 4))
            RawLines::setLine(s.doc, LineNo(k), std::string(s.lines().text(LineNo(k))) + "b");
        if (s.lines().count() > 4 && round % 2) RawLines::eraseLines(s.doc, LineNo(2), 1);
        for (const char* p : patterns) {
            for (const char* flags : {"", "c", "w", "x", "xw", "xc"}) {
                const bool regex = std::strchr(flags, 'x') != nullptr;
                if (!regex && std::strpbrk(p, "\\$^[")) continue;
                const Matcher m(p, Opt(flags));
                ASSERT_TRUE(m.ok());
                for (LineNo line(1); line <= s.lines().last(); line = line + 5) {
                    const std::size_t from = line.v % 2 ? 1 : 0;
                    const auto want = Reference(s.lines(), m, line, from);
                    ScanResult r;
                    LineNo at = line;
                    std::size_t off = from;
                    do {
                        r = ScanForward(s.lines(), m, at, off, s.lines().last(), 16); // tiny slices
                        at = r.resume;
                        off = 0;
                    } while (r.kind == ScanResult::Paused);
                    ASSERT_EQ(r.kind == ScanResult::Found, want.has_value()) << p << " /" << flags << " round " << round;
                    if (want) {
                        EXPECT_EQ(r.line, want->line) << p << " /" << flags << " round " << round;
                        EXPECT_EQ(r.match, want->match) << p << " /" << flags << " round " << round;
                    }
                }
            }
        }
    }
}

// ---- Find Next and Find Previous -----------------------------------------------

TEST(FindNext, SelectsTheMatchWithTheCaretAtItsEndAndWraps)
{
    EditorState s = Loaded("one\ntwo one\nthree");
    const Matcher m("one", {});
    s.caret = s.anchor = At(1, 2);
    auto r = FindNext(s, m);
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.wrapped);
    EXPECT_EQ(s.anchor, At(2, 5));
    EXPECT_EQ(s.caret, At(2, 8));
    r = FindNext(s, m);
    EXPECT_TRUE(r.wrapped);
    EXPECT_EQ(s.anchor, At(1, 1));
    EXPECT_EQ(s.caret, At(1, 4));
    r = FindNext(s, m); // on from the caret at the match's end
    EXPECT_EQ(s.anchor, At(2, 5));
    EXPECT_FALSE(FindNext(s, Matcher("four", {})).found);
    EXPECT_EQ(s.anchor, At(2, 5)); // nothing found, nothing moves
}

TEST(FindNext, PreviousGoesBackFromTheMatchAndWrapsAroundTheStart)
{
    EditorState s = Make({"ab ab", "ab"}, At(2, 3));
    const Matcher m("ab", {});
    FindNext(s, m, false);
    EXPECT_EQ(s.anchor, At(2, 1));
    FindNext(s, m, false);
    EXPECT_EQ(s.anchor, At(1, 4));
    FindNext(s, m, false);
    EXPECT_EQ(s.anchor, At(1, 1));
    const auto r = FindNext(s, m, false);
    EXPECT_TRUE(r.wrapped);
    EXPECT_EQ(s.anchor, At(2, 1));
    EXPECT_EQ(s.caret, At(2, 3));
}

TEST(FindNext, EmptyMatchesMoveOnByOneCharacter)
{
    EditorState s = Make({"ab"}, At(1, 1));
    const Matcher m("x*", Opt("x"));
    FindNext(s, m);
    EXPECT_EQ(s.caret, At(1, 2));
    FindNext(s, m);
    EXPECT_EQ(s.caret, At(1, 3));
    FindNext(s, m);
    EXPECT_EQ(s.caret, At(1, 1)); // wrapped
    FindNext(s, m, false);
    EXPECT_EQ(s.caret, At(1, 3)); // back past the start
}

TEST(FindNext, IsAKeyboardCaretMoveForUndo)
{
    EditorState s = Make({"abc abc"}, At(1, 8));
    TypeChar(s, 'x');
    FindNext(s, Matcher("abc", {}));
    TypeChar(s, 'y'); // replaces the match
    EXPECT_EQ(Lines(s), std::vector<std::string>{"y abcx"});
    Undo(s);
    EXPECT_EQ(Lines(s), std::vector<std::string>{"abc abcx"});
    Undo(s);
    EXPECT_EQ(Lines(s), std::vector<std::string>{"abc abc"});
}

// ---- Replace and Replace All ---------------------------------------------------

TEST(Replace, ReplacesTheSelectedMatchAndFindsTheNext)
{
    EditorState s = Make({"a=1 b=2"}, At(1, 1));
    const Matcher m("(\\w)=(\\d)", Opt("x"));
    EXPECT_FALSE(ReplaceCurrent(s, m, "$2:$1")); // the selection is no match yet: find it
    EXPECT_EQ(s.anchor, At(1, 1));
    EXPECT_TRUE(ReplaceCurrent(s, m, "$2:$1"));
    EXPECT_EQ(Lines(s), std::vector<std::string>{"1:a b=2"});
    EXPECT_EQ(s.anchor, At(1, 5));
    EXPECT_EQ(s.caret, At(1, 8));
    EXPECT_TRUE(ReplaceCurrent(s, m, "$2\\n$1"));
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"1:a 2", "b"}));
    Undo(s);
    EXPECT_EQ(Lines(s), std::vector<std::string>{"1:a b=2"});
    Undo(s);
    EXPECT_EQ(Lines(s), std::vector<std::string>{"a=1 b=2"});
}

struct ReplaceAllCase {
    const char* name;
    std::vector<std::string> lines;
    const char* pattern;
    const char* flags;
    const char* replacement;
    SelectionMode mode;
    // Equal positions, or a normal selection within one line, leave the whole text open to
    // replacement; a normal selection over several lines, or a line or column selection, limits
    // it.
    Pos anchor, caret;
    std::vector<std::string> want;
    std::size_t count;
};

TEST(ReplaceAll, TableOfCases)
{
    using V = std::vector<std::string>;
    const auto N = SelectionMode::Normal;
    const ReplaceAllCase cases[] = {
        {"plain", {"a-b", "b-a"}, "a", "", "xy", N, At(1, 1), At(1, 1), V{"xy-b", "b-xy"}, 2},
        {"case", {"Aa"}, "a", "c", "_", N, At(1, 1), At(1, 1), V{"A_"}, 1},
        {"whole word", {"foo foobar _foo foo"}, "foo", "w", "x", N, At(1, 1), At(1, 1), V{"x foobar _foo x"}, 2},
        {"overlapping", {"aaaaa"}, "aa", "", "b", N, At(1, 1), At(1, 1), V{"bba"}, 2},
        {"to nothing", {"abcabc", "c"}, "c", "", "", N, At(1, 1), At(1, 1), V{"abab", ""}, 3},
        {"groups", {"f(a, b)"}, "(\\w), (\\w)", "x", "$2, $1", N, At(1, 1), At(1, 1), V{"f(b, a)"}, 1},
        {"line breaks", {"a;b;", "c"}, ";", "x", ";\\n", N, At(1, 1), At(1, 1), V{"a;", "b;", "", "c"}, 2},
        {"line break from plain", {"ab"}, "a", "", "x", N, At(1, 1), At(1, 1), V{"xb"}, 1},
        {"empty matches", {"ab", ""}, "x*", "x", "-", N, At(1, 1), At(1, 1), V{"-a-b-", "-"}, 4},
        {"line starts", {"a", "b"}, "^", "x", "> ", N, At(1, 1), At(1, 1), V{"> a", "> b"}, 2},
        {"nul bytes", {std::string("a\0b", 3)}, "\\x00", "x", "0", N, At(1, 1), At(1, 1), V{"a0b"}, 1},
        {"one-line selection: all", {"aa", "a"}, "a", "", "b", N, At(1, 1), At(1, 2), V{"bb", "b"}, 3},
        {"normal selection", {"aaa", "aaa", "aaa"}, "a", "", "b", N, At(1, 3), At(3, 2), V{"aab", "bbb", "baa"}, 5},
        {"normal selection ends inside a match", {"abab", "abab"}, "ab", "", "x", N, At(1, 2), At(2, 2), V{"abx", "abab"}, 1},
        {"line selection", {"aa", "aa", "aa"}, "a", "", "b", SelectionMode::Line, At(1, 2), At(2, 1), V{"bb", "bb", "aa"}, 4},
        {"column selection", {"aaaa", "aaaa", "aaaa"}, "a", "", "b", SelectionMode::Column, At(1, 2), At(2, 4),
         V{"abba", "abba", "aaaa"}, 4},
        {"column selection keeps whole matches", {"abab", "abab"}, "ab", "", "x", SelectionMode::Column, At(1, 2), At(2, 5),
         V{"abx", "abx"}, 2},
        {"carriage return", {"a;b"}, ";", "x", ";\\r", N, At(1, 1), At(1, 1), V{"a;", "b"}, 1},
        {"CR LF is one break", {"a;b"}, ";", "x", "\\r\\n", N, At(1, 1), At(1, 1), V{"a", "b"}, 1},
        // Empty matches count only inside the selection: lines 1-2 selected
        // down to column 1 of line 3 leave line 3 alone.
        {"^ in lines selected to column 1", {"a", "b", "c"}, "^", "x", "// ", N, At(1, 1), At(3, 1), V{"// a", "// b", "c"}, 2},
        {"$ in lines selected to a line's end", {"a", "b", "c"}, "$", "x", ";", N, At(1, 1), At(2, 2), V{"a;", "b;", "c"}, 2},
        {"empty matches at a selection's end within a line", {"ab", "cd"}, "x*", "x", "-", N, At(1, 2), At(2, 2),
         V{"a-b-", "-cd"}, 3},
        {"^ in a line selection", {"a", "b", "c"}, "^", "x", "> ", SelectionMode::Line, At(1, 1), At(2, 1), V{"> a", "> b", "c"}, 2},
        {"empty matches at a column selection's right edge", {"abc", "abc"}, "x*", "x", "-", SelectionMode::Column,
         At(1, 2), At(2, 3), V{"a-bc", "a-bc"}, 2},
    };
    for (const ReplaceAllCase& c : cases) {
        EditorState s;
        for (const auto& l : c.lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
        s.selectionMode = c.mode;
        s.anchor = c.anchor;
        s.caret = c.caret;
        const Matcher m(c.pattern, Opt(c.flags));
        ASSERT_TRUE(m.ok()) << c.name;
        EXPECT_EQ(ReplaceAll(s, m, c.replacement), c.count) << c.name;
        EXPECT_EQ(Lines(s), c.want) << c.name;
        // One Undo takes it all back, one Redo does it again.
        Undo(s);
        EXPECT_EQ(Lines(s), c.lines) << c.name << ": undo";
        EXPECT_EQ(s.caret, c.caret) << c.name << ": undo puts the caret back";
        Redo(s);
        EXPECT_EQ(Lines(s), c.want) << c.name << ": redo";
        s.checkInvariant();
    }
}

// Replace replaces the current match, an empty one too (Find selects it as
// the caret alone), then finds the next: never the same place again.
TEST(Replace, EmptyMatchesAreReplacedOneAfterTheOther)
{
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        V lines;
        const char* pattern;
        const char* replacement;
        int presses;
        int replaced; // the first press may only find the first match
        V want;
        Pos caret;
    };
    const Case cases[] = {
        {"line starts", {"a", "b", "c"}, "^", "// ", 2, 2, V{"// a", "// b", "c"}, At(3, 1)},
        {"line ends, round the end", {"a", "b"}, "$", ";", 4, 3, V{"a;;", "b;"}, At(2, 3)},
        {"between characters", {"ab"}, "x*", "-", 3, 3, V{"-a-b-"}, At(1, 1)},
        {"by nothing: on to the next", {"a", "b", "c"}, "^", "", 2, 2, V{"a", "b", "c"}, At(3, 1)},
        {"a line break after each start", {"a", "b"}, "^", "x\\n", 2, 2, V{"x", "a", "x", "b"}, At(1, 1)},
    };
    for (const Case& c : cases) {
        EditorState s;
        for (const auto& l : c.lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
        const Matcher m(c.pattern, Opt("x"));
        int replaced = 0;
        for (int i = 0; i < c.presses; ++i) replaced += ReplaceCurrent(s, m, c.replacement) ? 1 : 0;
        EXPECT_EQ(replaced, c.replaced) << c.name;
        EXPECT_EQ(Lines(s), c.want) << c.name;
        EXPECT_EQ(s.caret, c.caret) << c.name;
        EXPECT_FALSE(s.hasSelection()) << c.name;
    }
}

TEST(Replace, AnEmptyMatchIsCurrentOnlyWhereTheCaretStandsOnIt)
{
    EditorState s = Make({"ab", "cd"}, At(1, 2));
    EXPECT_FALSE(CurrentMatch(s, Matcher("^", Opt("x")))); // not at a line start
    s.caret = s.anchor = At(2, 1);
    ASSERT_TRUE(CurrentMatch(s, Matcher("^", Opt("x"))));
    EXPECT_EQ(CurrentMatch(s, Matcher("^", Opt("x")))->line, LineNo(2));
    EXPECT_FALSE(CurrentMatch(s, Matcher("c", {}))); // a match that is not selected is not current
    s.anchor = At(2, 2);
    EXPECT_TRUE(CurrentMatch(s, Matcher("c", {})));
    EXPECT_FALSE(CurrentMatch(s, Matcher("x*", Opt("x")))); // a selection is no empty match
}

TEST(ReplaceAll, TheRunOfAMillionSameReplacementsIsSmall)
{
    // Where each replacement lies takes eight bytes; a text that is the
    // same for all is kept once.
    ReplaceRunData run;
    for (int i = 1; i <= 1'000'000; ++i) run.add(LineNo(i), ColNo(5), "foo", "player_foo");
    EXPECT_LE(run.memoryUsed(), 8'500'000u);
    EXPECT_EQ(run.size(), 1'000'000u);
    EXPECT_EQ(run.oldTexts.length(999'999), 3u);
    EXPECT_EQ(run.newTexts.length(0), 10u);
}

TEST(ReplaceAll, TextsThatDifferAreKeptEach)
{
    // Match case off: "foo", "Foo" and "FOO" are replaced, and Undo puts
    // each back as it was, across the pages the texts take.
    std::string bytes;
    for (int i = 0; i < 200'000; ++i) bytes += i % 3 == 0 ? "a foo b\n" : i % 3 == 1 ? "Foo\n" : "x FOO\n";
    EditorState s = Loaded(bytes);
    const std::string before = WholeText(s);
    EXPECT_EQ(ReplaceAll(s, Matcher("(f)(o+)", Opt("x")), "$2$1$2$1$2$1"), 200'000u);
    EXPECT_EQ(s.lines().text(LineNo(2)), "ooFooFooF");
    EXPECT_EQ(s.lines().text(LineNo(3)), "x OOFOOFOOF");
    Undo(s);
    EXPECT_EQ(WholeText(s), before);
    Redo(s);
    EXPECT_EQ(s.lines().text(LineNo(200'000)), "ooFooFooF");
}

TEST(ReplaceAll, UndoGivesBackTheLoadedLinesAndTheirMemory)
{
    // Every line of a loaded script changed, some split in two; Undo makes
    // them views of the loaded block again, as they were after the load,
    // and Redo and Undo once more do the same. A line typed into after the
    // load is no view of the block and is put back as it was.
    std::string bytes;
    for (int i = 0; i < 50'000; ++i) bytes += "var foo = instance_create(x, y, obj_bullet);\n";
    EditorState s = Loaded(bytes);
    s.caret = s.anchor = At(7, 1);
    TypeChar(s, 'v');
    const std::string before = WholeText(s);
    const auto allInBlock = [&](int except) {
        for (int n = 1; n <= s.lines().count(); ++n) {
            int got = 0;
            s.lines().fileRun(LineNo(n), 1, got);
            if ((got == 1) != (n != except)) return false;
        }
        return true;
    };
    ASSERT_TRUE(allInBlock(7));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        s.caret = s.anchor = At(1, 1);
        EXPECT_EQ(ReplaceAll(s, Matcher("foo|(obj_)", Opt("x")), "$1\\n"), 100'000u);
        const std::size_t replaced = s.lines().memoryUsed();
        Undo(s);
        EXPECT_EQ(WholeText(s), before);
        EXPECT_TRUE(allInBlock(7));
        // The 2 MB of the lines the run wrote are given back; copies of the
        // lines as they were would take as much again.
        EXPECT_LT(s.lines().memoryUsed() + 1'500'000, replaced);
        Redo(s);
        Undo(s);
    }
}

TEST(ReplaceAll, CaretEndsAfterTheLastReplacement)
{
    EditorState s = Make({"a b", "b a x"}, At(1, 1));
    ReplaceAll(s, Matcher("a", Opt("x")), "xx\\n");
    EXPECT_EQ(Lines(s), (std::vector<std::string>{"xx", " b", "b xx", " x"}));
    EXPECT_EQ(s.caret, At(4, 1));
    ReplaceAll(s, Matcher("x", Opt("x")), "y\\nz");
    EXPECT_EQ(s.caret, At(9, 2)); // " y", "z": after the last z
    EXPECT_FALSE(s.hasSelection());
}

TEST(ReplaceAll, ManyMatchesAreOneRecordWithinTheHistoryLimit)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += "id = id + 1;\n";
    EditorState s = Loaded(bytes);
    s.caret = s.anchor = At(3001, 1);
    TypeChar(s, 'x');
    const std::size_t before = s.doc.undoList().size();
    EXPECT_EQ(ReplaceAll(s, Matcher("id", Opt("w")), "count"), 6000u);
    EXPECT_LE(s.doc.undoList().size(), before + 2);
    EXPECT_EQ(s.lines().text(LineNo(3000)), "count = count + 1;");
    Undo(s);
    std::string want;
    for (int i = 0; i < 3000; ++i) want += "id = id + 1;\r\n";
    EXPECT_EQ(WholeText(s), want + "x");
    Undo(s);
    EXPECT_EQ(WholeText(s), want);
}

TEST(ReplaceAll, BookmarksFollowTheirLines)
{
    EditorState s = Make({"a", "b", "a"}, At(1, 1));
    s.doc.bookmarks[1] = At(2, 1);
    s.doc.bookmarks[2] = At(3, 1);
    ReplaceAll(s, Matcher("a", Opt("x")), "a\\n");
    ASSERT_TRUE(s.doc.bookmarks[1]);
    EXPECT_EQ(s.doc.bookmarks[1]->line, LineNo(3));
    EXPECT_EQ(s.doc.bookmarks[2]->line, LineNo(4));
    Undo(s);
    EXPECT_EQ(s.doc.bookmarks[1]->line, LineNo(2));
    EXPECT_EQ(s.doc.bookmarks[2]->line, LineNo(3));
}

// ---- The window's first text ---------------------------------------------------

TEST(InitialFindText, SelectionWithinALineElseTheNameAtTheCaretElseTheLastText)
{
    EditorState s = Make({"foo_bar(x)", "y"}, At(1, 3));
    EXPECT_EQ(InitialFindText(s, "last"), "foo_bar");
    s.anchor = At(1, 8);
    s.caret = At(1, 11);
    EXPECT_EQ(InitialFindText(s, "last"), "(x)");
    s.caret = At(2, 1);
    EXPECT_EQ(InitialFindText(s, "last"), "y"); // over two lines: the name at the caret
    s.anchor = s.caret = At(1, 20);
    EXPECT_EQ(InitialFindText(s, "last"), "last");
}

} // namespace
} // namespace scrivelle::search

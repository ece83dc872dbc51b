// "In selection": a range taken from the selection, which Find Next and
// Previous, the count and Replace All keep to; the count of matches; the
// matches of a shown line; the view around a match.
#include "core/moves.h"
#include "editor_fixture.h"
#include "search/count.h"
#include "search/find_commands.h"
#include "search/line_matches.h"
#include "pos_at.h"
#include "search_options.h"

#include <gtest/gtest.h>


namespace scrivelle::search {
namespace {

using fixture::Lines;
using fixture::Make;
using V = std::vector<std::string>;

// Puts the selection into the state and returns the range taken from it. The state keeps this
// anchor, caret and mode afterwards, so a test that wants the caret elsewhere has to set it after
// this call.
SearchRange Selected(EditorState& s, Pos anchor, Pos caret, SelectionMode mode = SelectionMode::Normal)
{
    s.selectionMode = mode;
    s.anchor = anchor;
    s.caret = caret;
    return SearchRange::OfSelection(s);
}

// Counts with a deadline that has already passed and a budget of 7, so the count is put together
// from many pauses and resumes. The loop ends only because a step gets some work done even then.
std::size_t Count(const EditorState& s, const Matcher& m, SearchRange range)
{
    CountRun run(s.lines(), m, range);
    while (!run.step(s.lines(), Deadline::Passed(), 7)) { // in tiny slices
    }
    return run.count();
}

TEST(SearchRange, HoldsTheMatchesThatLieInside)
{
    // The two kinds of position differ by one: At takes columns from 1, while a Match is an offset
    // from 0 and a length. At(1, 2) is thus offset 1, and the match {1, 2} on "efgh" is "fg".
    struct Case {
        const char* name;
        SelectionMode mode;
        Pos anchor, caret;
        int line;
        Match m;
        bool inside;
    };
    const auto N = SelectionMode::Normal, L = SelectionMode::Line, C = SelectionMode::Column;
    // Lines "abcd", "efgh", "ijkl".
    const Case cases[] = {
        {"inside", N, At(1, 2), At(3, 2), 2, {1, 2}, true},
        {"starts before", N, At(1, 2), At(3, 2), 1, {0, 2}, false},
        {"at the start", N, At(1, 2), At(3, 2), 1, {1, 3}, true},
        {"ends past the end", N, At(1, 2), At(3, 2), 3, {0, 2}, false},
        {"ends at the end", N, At(1, 2), At(3, 2), 3, {0, 1}, true},
        {"empty at the start", N, At(1, 2), At(3, 2), 1, {1, 0}, true},
        {"empty at the end within a line", N, At(1, 2), At(3, 2), 3, {1, 0}, false},
        {"empty at column 1 of the end line", N, At(1, 1), At(3, 1), 3, {0, 0}, false},
        {"nothing of the end line", N, At(1, 1), At(3, 1), 3, {0, 1}, false},
        {"empty at the end of a line inside", N, At(1, 1), At(3, 1), 2, {4, 0}, true},
        {"empty at the end of the last line, its end selected", N, At(1, 1), At(2, 5), 2, {4, 0}, true},
        {"below the range", N, At(1, 1), At(2, 5), 3, {0, 1}, false},
        {"line mode: the whole end line", L, At(1, 3), At(2, 1), 2, {2, 2}, true},
        {"line mode: not the line after", L, At(1, 3), At(2, 1), 3, {0, 0}, false},
        {"column: within the columns", C, At(1, 2), At(3, 4), 2, {1, 2}, true},
        {"column: past the right edge", C, At(1, 2), At(3, 4), 2, {2, 2}, false},
        {"column: empty at the right edge", C, At(1, 2), At(3, 4), 2, {3, 0}, false},
        {"column: empty at the left edge", C, At(1, 2), At(3, 4), 3, {1, 0}, true},
        {"an empty selection holds nothing", N, At(2, 2), At(2, 2), 2, {1, 0}, false},
    };
    for (const Case& c : cases) {
        EditorState s = Make({"abcd", "efgh", "ijkl"});
        const SearchRange r = Selected(s, c.anchor, c.caret, c.mode);
        EXPECT_EQ(r.holds(s.lines(), LineNo(c.line), c.m), c.inside) << c.name;
    }
    EditorState s = Make({"ab"});
    EXPECT_TRUE(SearchRange::Whole().holds(s.lines(), LineNo(1), Match{0, 0}));
}

TEST(SearchRange, FindKeepsToItAndWrapsWithinIt)
{
    EditorState s = Make({"ab ab", "ab ab", "ab ab", "ab ab"});
    // The range is taken once and passed to each call below. The finds move the selection, so a
    // range taken anew from it would shrink to the match just found.
    const SearchRange range = Selected(s, At(2, 4), At(3, 3)); // "ab" of line 2 from column 4, "ab" of line 3
    const Matcher m("ab", {});
    s.caret = s.anchor = At(1, 1); // before the range: from its start
    auto r = FindNext(s, m, true, range);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(s.anchor, At(2, 4));
    r = FindNext(s, m, true, range);
    EXPECT_EQ(s.anchor, At(3, 1));
    EXPECT_FALSE(r.wrapped);
    r = FindNext(s, m, true, range); // round to the range's start, not the script's
    EXPECT_TRUE(r.wrapped);
    EXPECT_EQ(s.anchor, At(2, 4));
    r = FindNext(s, m, false, range); // back round the range's start to its end
    EXPECT_TRUE(r.wrapped);
    EXPECT_EQ(s.anchor, At(3, 1));
    EXPECT_EQ(s.caret, At(3, 3));
    EXPECT_FALSE(FindNext(s, Matcher("b a", {}), true, range).found); // lies across the range's start
}

TEST(SearchRange, ReplaceAllAndTheCountKeepToIt)
{
    struct Case {
        const char* name;
        V lines;
        const char* pattern;
        const char* flags;
        SelectionMode mode;
        Pos anchor, caret;
        const char* replacement;
        V want;
        std::size_t count;
    };
    const auto N = SelectionMode::Normal;
    const Case cases[] = {
        {"within one line", {"aaaa", "aaaa"}, "a", "", N, At(1, 2), At(1, 4), "b", V{"abba", "aaaa"}, 2},
        {"two lines", {"aaaa", "aaaa", "aaaa"}, "a", "", N, At(1, 4), At(2, 2), "b", V{"aaab", "baaa", "aaaa"}, 2},
        {"line starts down to column 1", {"a", "b", "c"}, "^", "x", N, At(1, 1), At(3, 1), "// ", V{"// a", "// b", "c"}, 2},
        {"whole words in a column", {"ab ab", "ab ab"}, "ab", "w", SelectionMode::Column, At(1, 3), At(2, 6), "x",
         V{"ab x", "ab x"}, 2},
        {"groups", {"a=1 b=2", "c=3"}, "(\\w)=(\\d)", "x", N, At(1, 5), At(2, 4), "$2=$1", V{"a=1 2=b", "3=c"}, 2},
    };
    for (const Case& c : cases) {
        EditorState s = Make({});
        // Inserting at one past the count appends, which keeps the lines in the order of the
        // table.
        for (const auto& l : c.lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
        const SearchRange range = Selected(s, c.anchor, c.caret, c.mode);
        const Matcher m(c.pattern, Opt(c.flags));
        ASSERT_TRUE(m.ok()) << c.name;
        // The count has to come before Replace All, which takes the matches away: "aaaa" with
        // columns 2 and 3 replaced is "abba", with no "a" left in the range.
        EXPECT_EQ(Count(s, m, range), c.count) << c.name;
        EXPECT_EQ(ReplaceAll(s, m, c.replacement, range), c.count) << c.name;
        EXPECT_EQ(Lines(s), c.want) << c.name;
        // One Undo has to take back the whole run, in the column case too, where the replacements
        // lie on two lines.
        Undo(s);
        EXPECT_EQ(Lines(s), c.lines) << c.name;
    }
}

TEST(SearchRange, FollowsTheReplacementsInsideIt)
{
    // A Replace inside the range moves its end with the text after it.
    EditorState s = Make({"x a x", "x b x", "x c"});
    SearchRange range = Selected(s, At(1, 3), At(2, 4)); // "a x", "x b"
    const Matcher m("x", {});
    s.caret = s.anchor = At(1, 3);
    FindNext(s, m, true, range);
    ASSERT_EQ(s.anchor, At(1, 5));
    EXPECT_TRUE(ReplaceSelectedMatch(s, m, "yyy", &range));
    EXPECT_EQ(range.end, At(2, 4)); // another line: unmoved
    FindNext(s, m, true, range);
    ASSERT_EQ(s.anchor, At(2, 1));
    // A regular expression is used here so that \n in the replacement becomes a line break; with a
    // plain-text matcher it would stay as typed.
    EXPECT_TRUE(ReplaceSelectedMatch(s, Matcher("x", Opt("x")), "z\\nzz", &range));
    EXPECT_EQ(Lines(s), (V{"x a yyy", "z", "zz b x", "x c"}));
    // The old end, offset 3, was two characters after the match's end at offset 1. The
    // replacement's last line "zz" is two long, so the end is now offset 4, column 5, one line
    // further down.
    EXPECT_EQ(range.end, At(3, 5)); // still just after "b"
    EXPECT_EQ(ReplaceAll(s, Matcher("z", {}), "", range), 3u);
    EXPECT_EQ(Lines(s), (V{"x a yyy", "", " b x", "x c"}));

    // After a run: the end goes along with every replacement before it.
    EditorState t = Make({"ab ab", "ab", "ab ab"});
    SearchRange r = Selected(t, At(1, 1), At(3, 3));
    const Matcher b("b", Opt("x"));
    ReplaceAllRun run(t, b, "B\\nb", r);
    while (!run.step(t.lines())) {
    }
    ASSERT_EQ(run.count(), 4u);
    EXPECT_EQ(AfterRun(r, *run.run()).end, At(7, 2));
    // These positions are meant in the text as it was before the run, though the lines have
    // changed by now: AfterRun takes them from old to new. In line mode only the end's line is
    // checked.
    SearchRange lines = Selected(t, At(1, 1), At(3, 3), SelectionMode::Line);
    EXPECT_EQ(AfterRun(lines, *run.run()).end.line, LineNo(7));
}

TEST(Count, CountsAsReplaceAllReplacesUpToItsLimit)
{
    std::string bytes;
    for (int i = 0; i < 30; ++i) bytes += "aaa foo_bar Foo aaaa\n";
    EditorState s = fixture::Loaded(bytes);
    RawLines::setLine(s.doc, LineNo(7), "edited foo FOO"); // a line of its own storage
    for (const auto& [pattern, flags] : std::vector<std::pair<const char*, const char*>>{
             {"foo", ""}, {"foo", "c"}, {"foo", "w"}, {"aa", ""}, {"aa", "x"}, {"x*", "x"}, {"^", "x"}, {"o+", "x"},
             {"\\bFoo\\b", "xc"}, {"zzz", ""}}) {
        const Matcher m(pattern, Opt(flags));
        EditorState copy = Make({});
        for (int n = 1; n <= s.lines().count(); ++n) RawLines::insertLine(copy.doc, LineNo(n), s.lines().text(LineNo(n)));
        const std::size_t replaced = ReplaceAll(copy, m, "-", SearchRange::Whole());
        EXPECT_EQ(Count(s, m, SearchRange::Whole()), replaced) << pattern << " /" << flags;
    }
    // Two on each of the 30 lines: "foo_bar" and "Foo" on the loaded ones, "foo" and "FOO" on the
    // edited one.
    EXPECT_EQ(Count(s, Matcher("foo", {}), SearchRange::Whole()), 60u);
    // Past the limit the count stops one beyond it.
    EditorState big = Make({});
    // 2,000 lines of six matches make 12,000; the text must hold more than kCountLimit of them, or
    // the count would end without passing it.
    for (int i = 1; i <= 2'000; ++i) RawLines::insertLine(big.doc, LineNo(i), "a a a a a a");
    const Matcher a("a", {});
    CountRun run(big.lines(), a, SearchRange::Whole());
    while (!run.step(big.lines())) {
    }
    EXPECT_TRUE(run.pastLimit());
    EXPECT_EQ(run.count(), kCountLimit + 1);
}

TEST(LineMatches, TheMatchesOfAShownLine)
{
    EditorState s = Make({"foo foofoo xfoo", "foo"});
    const Matcher m("foo", {});
    // The right edge of 100 lies beyond the line's 15 characters, so it leaves nothing out.
    const auto all = MatchesInLine(m, s.lines(), LineNo(1), SearchRange::Whole(), 100, Deadline());
    EXPECT_EQ(all.matches, (std::vector<Match>{{0, 3}, {4, 3}, {7, 3}, {12, 3}}));
    EXPECT_TRUE(all.complete);
    // Only those that start before the view's right edge...
    EXPECT_EQ(MatchesInLine(m, s.lines(), LineNo(1), SearchRange::Whole(), 5, Deadline()).matches.size(), 2u);
    // ... and inside the range.
    const SearchRange range = Selected(s, At(1, 4), At(1, 11));
    // The range covers offsets 3 to 10: the matches at 4 and 7 fit, the second ending exactly at
    // 10, while those at 0 and 12 lie outside.
    EXPECT_EQ(MatchesInLine(m, s.lines(), LineNo(1), range, 100, Deadline()).matches, (std::vector<Match>{{4, 3}, {7, 3}}));
    EXPECT_TRUE(MatchesInLine(m, s.lines(), LineNo(2), range, 100, Deadline()).matches.empty());
    // Words and single spaces up to the line's end suit the pattern at the first try, so the whole
    // line is one match and little backtracking is needed.
    EXPECT_TRUE(MatchesInLine(Matcher("(\\w+\\s?)+$", Opt("x")), s.lines(), LineNo(1), SearchRange::Whole(), 100, Deadline())
                    .matches.size() == 1);
    // The closing full stop is neither a word character nor a space, so the pattern cannot reach
    // the line's end and tries the ways of cutting the words until it hits its bound.
    EditorState costly = Make({"// the player loses one life when an enemy touches it."});
    EXPECT_TRUE(MatchesInLine(Matcher("(\\w+\\s?)+$", Opt("x")), costly.lines(), LineNo(1), SearchRange::Whole(), 100,
                              Deadline())
                    .costly);
}

TEST(MatchView, AMatchOrATargetGetsLinesAroundIt)
{
    struct Case {
        const char* name;
        int top;
        int line;
        int wantTop;
    };
    // 100 lines, 20 rows in view.
    const Case cases[] = {
        {"in view with room: stays", 10, 20, 10},
        {"on the last row", 10, 29, 13},
        {"on the first row", 10, 10, 7},
        {"far below: in the middle", 1, 80, 70},
        {"far above: in the middle", 70, 5, 1},
        {"near the end: as far as the view goes", 1, 99, 81},
    };
    for (const Case& c : cases) {
        EditorState s = Make({});
        for (int i = 1; i <= 100; ++i) RawLines::insertLine(s.doc, LineNo(i), "x = " + std::to_string(i) + ";");
        s.visibleLines = 20;
        s.topLine = LineNo(c.top);
        moves::GoToLine(s, c.line);
        EXPECT_EQ(s.topLine, LineNo(c.wantTop)) << c.name;
        EXPECT_EQ(s.caret, At(c.line, 1)) << c.name;
        // The view and the caret go back to where they were, since GoToLine has already brought
        // the line into view and SelectMatch would then have nothing to scroll.
        s.topLine = LineNo(c.top);
        s.caret = s.anchor = At(1, 1);
        SelectMatch(s, FoundMatch{LineNo(c.line), Match{0, 1}});
        EXPECT_EQ(s.topLine, LineNo(c.wantTop)) << c.name << " (a match)";
    }
}

} // namespace
} // namespace scrivelle::search

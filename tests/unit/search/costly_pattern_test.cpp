// Patterns that backtrack much: a search works in slices bounded by its
// deadline, between lines and within a long line, and a line on which the
// pattern backtracks past its bound ends the search with that line named.
#include "editor_fixture.h"
#include "search/count.h"
#include "search/find_commands.h"
#include "pos_at.h"
#include "search_options.h"

#include <gtest/gtest.h>


namespace scrivelle::search {
namespace {

using fixture::Loaded;


// 20,000 lines, every second one a comment.
std::string HalfComments(const std::string& comment)
{
    std::string bytes;
    for (int i = 0; i < 10'000; ++i) bytes += "hp = hp - 1;\n" + comment + "\n";
    return bytes;
}

constexpr const char* kCostly = "(\\w+\\s?)+$";

TEST(CostlyPattern, ALinePastTheBoundEndsEverySearchThere)
{
    // On a comment the nested repeat tries every way of cutting its words.
    EditorState s = Loaded(HalfComments("// the player loses one life when an enemy touches it."));
    const Matcher m(kCostly, Opt("x"));
    ASSERT_TRUE(m.ok());

    FindRun find(s, m, true);
    while (!find.step(s.lines())) {
    }
    EXPECT_FALSE(find.found());
    ASSERT_TRUE(find.costlyLine());
    EXPECT_EQ(*find.costlyLine(), LineNo(2));

    FindRun back(s, m, false);
    while (!back.step(s.lines())) {
    }
    ASSERT_TRUE(back.costlyLine());
    EXPECT_EQ(*back.costlyLine(), LineNo(20'000)); // round the start to the last line

    ReplaceAllRun all(s, m, "x", SearchRange::Whole());
    while (!all.step(s.lines())) {
    }
    EXPECT_EQ(all.count(), 0u);
    ASSERT_TRUE(all.costlyLine());
    EXPECT_EQ(*all.costlyLine(), LineNo(2));

    CountRun count(s.lines(), m, SearchRange::Whole());
    while (!count.step(s.lines())) {
    }
    ASSERT_TRUE(count.costlyLine());
    EXPECT_EQ(*count.costlyLine(), LineNo(2));
}

TEST(CostlyPattern, AMillionStepsAtOnePlaceIsTooCostly)
{
    // 19 letters and a full stop: about a million and a half ways to try
    // at the first place, well past the bound on one place's work.
    const Matcher m(kCostly, Opt("x"));
    EXPECT_EQ(m.search("abcdefghijklmnopqrs.", 0, Deadline()).kind, LineSearch::TooCostly);
    EXPECT_FALSE(m.next("abcdefghijklmnopqrs.", 0));
    EXPECT_TRUE(m.overLimit());
    // Fewer letters: costly, but within the bound.
    const Matcher cheaper(kCostly, Opt("x"));
    EXPECT_EQ(cheaper.search("// move the hero left.", 0, Deadline()).kind, LineSearch::None);
    EXPECT_FALSE(cheaper.overLimit());
}

TEST(CostlyPattern, EveryStepEndsAtItsDeadline)
{
    // Comments that cost the pattern much but stay within its bound: the
    // search goes on over all of them, a stretch of places at a time when
    // each step's deadline has passed already (how many a stretch takes
    // follows how fast the machine is: hundreds of steps here, one step
    // were the slices bounded by bytes alone).
    EditorState s = Loaded(HalfComments("// move the hero left."));
    // Over runs of lines joined, and (with a look-behind) line by line.
    for (const char* pattern : {kCostly, "(?<!x)(\\w+\\s?)+$"}) {
        const Matcher m(pattern, Opt("x"));
        FindRun find(s, m, true);
        int steps = 1;
        while (!find.step(s.lines(), Deadline::Passed())) ++steps;
        EXPECT_FALSE(find.found()) << pattern;
        EXPECT_FALSE(find.costlyLine()) << pattern;
        EXPECT_GE(steps, 50) << pattern;

        ReplaceAllRun all(s, m, "x", SearchRange::Whole());
        steps = 1;
        while (!all.step(s.lines(), Deadline::Passed())) ++steps;
        EXPECT_GE(steps, 50) << pattern;
    }
}

TEST(CostlyPattern, ALongLineIsSearchedInStretches)
{
    // One line of a megabyte and a match at its very end, for a pattern
    // that has to be tried at every place: a step pauses within the line
    // and the next ones go on from there.
    std::string line;
    while (line.size() < (1u << 20)) line += "abc def ";
    line += "123";
    EditorState s = Loaded(line + "\n" + line);
    const Matcher m("(?<!x)[0-9]{3}", Opt("x"));
    ASSERT_FALSE(m.searchesRuns());
    ASSERT_TRUE(m.requiredBytes().empty());

    ScanResult r = ScanForward(s.lines(), m, LineNo(1), 0, s.lines().last(), kSliceBytes, Deadline::Passed());
    ASSERT_EQ(r.kind, ScanResult::Paused);
    EXPECT_EQ(r.resume, LineNo(1));
    EXPECT_GT(r.resumeOffset, 0u);
    EXPECT_LT(r.resumeOffset, line.size() - 3);
    int steps = 1;
    while (r.kind == ScanResult::Paused) {
        r = ScanForward(s.lines(), m, r.resume, r.resumeOffset, s.lines().last(), kSliceBytes, Deadline::Passed());
        ++steps;
    }
    ASSERT_EQ(r.kind, ScanResult::Found);
    EXPECT_EQ(r.line, LineNo(1));
    EXPECT_EQ(r.match, (Match{line.size() - 3, 3}));
    EXPECT_GT(steps, 2);

    // Backward likewise: the last match before the end of line 2, found
    // over several steps that each keep what they had found.
    ScanResult b = ScanBackward(s.lines(), m, LineNo(2), std::string_view::npos, LineNo(1), kSliceBytes, Deadline::Passed());
    ASSERT_EQ(b.kind, ScanResult::Paused);
    while (b.kind == ScanResult::Paused)
        b = ScanBackward(s.lines(), m, BackwardStart{b.resume, b.resumeOffset, b.resumeFrom, b.resumeBest}, LineNo(1),
                         kSliceBytes, Deadline::Passed());
    ASSERT_EQ(b.kind, ScanResult::Found);
    EXPECT_EQ(b.line, LineNo(2));
    EXPECT_EQ(b.match.offset, line.size() - 3);
}

TEST(CostlyPattern, FindOverManyStepsFindsWhatOneStepFinds)
{
    // Paused and resumed anywhere (within lines, within runs, between
    // lines), Find Next and Previous come to the same match as in one go.
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += i == 2345 ? "x = y; // 42 abc\r\n" : "x = y; // abc\r\n";
    EditorState s = Loaded(bytes);
    for (const char* pattern : {"\\d+", "(?<!q)\\d+", "4\\d", "\\bab"}) {
        const Matcher m(pattern, Opt("x"));
        for (bool forward : {true, false}) {
            s.caret = s.anchor = forward ? At(100, 3) : At(2900, 2);
            FindRun one(s, m, forward);
            while (!one.step(s.lines())) {
            }
            FindRun many(s, m, forward);
            while (!many.step(s.lines(), Deadline::Passed())) {
            }
            ASSERT_TRUE(one.found()) << pattern;
            ASSERT_TRUE(many.found()) << pattern;
            EXPECT_EQ(many.found()->line, one.found()->line) << pattern << (forward ? " forward" : " back");
            EXPECT_EQ(many.found()->match, one.found()->match) << pattern << (forward ? " forward" : " back");
        }
    }
}

} // namespace
} // namespace scrivelle::search

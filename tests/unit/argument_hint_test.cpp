// The argument hint: the call the caret stands in (the innermost, over
// lines), which argument by the commas at the call's own level, and the
// vocabulary's entry with that parameter marked, "..." and too many
// arguments included.
#include "code_text.h"
#include "pos_at.h"

#include "language/argument_hint.h"
#include "vocabulary/function_entries.h"
#include "vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace scrivelle;
using namespace scrivelle::test;

// The hint as text: the entry with the marked part in [ ], "!" before it
// when past the count; "none" without a hint.
std::string Show(const std::optional<gml::ArgumentHint>& h)
{
    // Tested first, because everything below reads through h.
    if (!h) return "none";
    std::string s(h->entry);
    // An empty range marks nothing, so an entry without parameters stays as it is: "game_end()". A
    // call past its count shows no brackets either, as in "!abs(x)".
    if (h->markTo > h->markFrom) {
        // The closing bracket goes in first: it stands behind markFrom and leaves that offset
        // valid. With "abs(x)" and the range 4 to 5 the text becomes "abs(x])", then "abs([x])".
        // The other order would shift markTo by one.
        s.insert(static_cast<std::size_t>(h->markTo), "]");
        s.insert(static_cast<std::size_t>(h->markFrom), "[");
    }
    return (h->pastCount ? "!" : "") + s;
}

// The line starts are worked out from the lines that Fill left in t, the same ones the search
// reads, so the two always agree.
std::string HintAt(const std::vector<std::string>& lines)
{
    MarkedText t;
    Fill(t, lines);
    return Show(gml::ArgumentHintAt(t.lines, t.caret, HighlighterStarts(t.lines)));
}

TEST(ArgumentHint, Table)
{
    // Whole strings are compared, so what an entry carries after its ")" counts too: the blank of
    // draw_sprite_ext, the ";" of highscore_set_font. Commas before the caret choose the
    // parameter: one in "point_distance(a, b|" gives y1. In the choose row five commas ask for a
    // sixth argument, and the mark stays on x3, the last one named before "...".
    const struct {
        const char* what;
        std::vector<std::string> lines; // "|" the caret
        const char* expected;
    } kCases[] = {
        {"just after (", {"d = point_distance(|"}, "point_distance([x1],y1,x2,y2)"},
        {"the second argument", {"d = point_distance(a, b|)"}, "point_distance(x1,[y1],x2,y2)"},
        {"the last", {"d = point_distance(a, b, c, |d)"}, "point_distance(x1,y1,x2,[y2])"},
        {"just before )", {"d = point_distance(a, b|)"}, "point_distance(x1,[y1],x2,y2)"},
        {"after the call's )", {"d = abs(a)|"}, "none"},
        {"before its (", {"d = abs|(a)"}, "none"},
        {"in the name", {"d = ab|s(a)"}, "none"},
        {"a nested call: the innermost", {"point_distance(a, abs(b|), c)"}, "abs([x])"},
        {"after a nested call: the outer", {"point_distance(a, abs(b, c), |)"}, "point_distance(x1,y1,[x2],y2)"},
        {"a nested call not in the vocabulary", {"point_distance(a, scr_move(b, |))"}, "none"},
        {"parentheses of grouping", {"point_distance((a + b) * (c, |d), e"}, "point_distance([x1],y1,x2,y2)"},
        {"inside grouping parentheses", {"point_distance(a, (b + |c))"}, "point_distance(x1,[y1],x2,y2)"},
        {"an array index", {"point_distance(a[1, 2], |"}, "point_distance(x1,[y1],x2,y2)"},
        {"inside an array index", {"point_distance(a, b[1, |"}, "point_distance(x1,[y1],x2,y2)"},
        {"commas in strings", {"draw_text(x, \", ,\" + ', (', |"}, "draw_text(x,y,[string])"},
        {"in a string argument", {"draw_text(x, y, \"a, b|\")"}, "draw_text(x,y,[string])"},
        {"commas in comments", {"draw_text(x /* , ( */, // , ,", "  y, |"}, "draw_text(x,y,[string])"},
        {"a call split over lines", {"draw_sprite_ext(spr,", "    0,", "    x,", "    |"},
         "draw_sprite_ext(sprite,subimg,x,[y],xscale,yscale,rot,color,alpha) "},
        {"its name on the line before (", {"d = point_distance", "(a, |"}, "point_distance(x1,[y1],x2,y2)"},
        {"... marks the last named one", {"c = choose(a, b, c, d, e, |"}, "choose(x1,x2,[x3],...)"},
        {"... at the first", {"m = max(|"}, "max([x1],x2,x3,...)"},
        {"past the count", {"a = abs(x, |"}, "!abs(x)"},
        {"past the count, nested", {"a = abs(min(b, c), d|"}, "!abs(x)"},
        {"no parameters", {"game_end(|)"}, "game_end()"},
        {"no parameters, an argument past them", {"game_end(a, |)"}, "!game_end()"},
        {"an entry that goes on after )", {"highscore_set_font(a, |"}, "highscore_set_font(name,[size],style);"},
        {"names compare exactly", {"a = ABS(|"}, "none"},
        {"a statement between", {"draw_text(x, y, 1);", "|"}, "none"},
        {"a statement keyword between", {"draw_text(x, y,", "if |"}, "none"},
        {"a brace between", {"draw_text(x, {|"}, "none"},
        {"a compound assignment between", {"draw_text(x, y += |"}, "none"},
        {"= compares inside an expression", {"draw_text(x, y = |"}, "draw_text(x,[y],string)"},
        {"no name before (", {"x = (a, |"}, "none"},
        {"a keyword before (", {"if (a, |"}, "none"},
        {"not across a script section", {"abs(", "#define next", "|"}, "none"},
        {"in a comment after the call's (", {"abs( /* | */"}, "abs([x])"},
        {"the ( in a comment", {"/* abs( */ |"}, "none"},
        {"the ( in a string", {"s = \"abs(\" + |"}, "none"},
    };
    // EXPECT rather than ASSERT: a row that fails names itself and the rest still run.
    for (const auto& c : kCases) EXPECT_EQ(HintAt(c.lines), c.expected) << c.what;
}

TEST(ArgumentHint, ACaretBeyondTheEndOfASectionsLastLine)
{
    // The section ends with the "#define" line, not where its last line does.
    MarkedText t;
    Fill(t, {"d = abs(x, ", "#define next", "abs("});
    EXPECT_EQ(Show(gml::ArgumentHintAt(t.lines, At(1, 20), HighlighterStarts(t.lines))), "!abs(x)");
    // Column 1 is before the "#", which still belongs to the section above.
    EXPECT_EQ(Show(gml::ArgumentHintAt(t.lines, At(2, 1), HighlighterStarts(t.lines))), "!abs(x)");
    // Inside the directive the call above no longer counts.
    EXPECT_EQ(Show(gml::ArgumentHintAt(t.lines, At(2, 5), HighlighterStarts(t.lines))), "none");
    // Column 9 is past the end of "abs(", and the new section's own call is found.
    EXPECT_EQ(Show(gml::ArgumentHintAt(t.lines, At(3, 9), HighlighterStarts(t.lines))), "abs([x])");
}

TEST(ArgumentHint, TheCallsOpenParenthesisWithinTheBound)
{
    std::vector<std::string> lines = {"x = point_distance(a,"};
    for (int i = 0; i < 5; ++i) lines.push_back("    b + 1");
    lines.push_back("    , |");
    MarkedText t;
    Fill(t, lines);
    const auto call = gml::FindEnclosingCall(t.lines, t.caret, HighlighterStarts(t.lines), 6);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, "point_distance");
    // "x = " takes four columns, so the name starts at 5; its 14 letters put the parenthesis at
    // 19.
    EXPECT_EQ(call->namePos, At(1, 5));
    EXPECT_EQ(call->open, At(1, 19));
    // Counted from zero: two commas passed, the third argument.
    EXPECT_EQ(call->argument, 2);
    // One line less than the distance, and the call is out of reach.
    EXPECT_FALSE(gml::FindEnclosingCall(t.lines, t.caret, HighlighterStarts(t.lines), 5));
}

TEST(ArgumentHint, ACallAcrossABlockOfLines)
{
    // The lexer starts afresh every so many lines: a call and a comment
    // across that line read as anywhere else (the comment opens on the
    // last line of one block and closes on the first of the next).
    std::vector<std::string> lines(static_cast<std::size_t>(gml::kBlockLines - 1), "x = 1;");
    // With kBlockLines - 1 lines before it, this is the last line of the first block. The commas
    // that count follow "a", "b" and the closing parenthesis of "(c, d)"; the two in the comment
    // and the one inside the grouping do not. Three commas mark y2.
    lines.push_back("d = point_distance(a, /* ,");
    lines.push_back(", */ b, (c,");
    lines.push_back("d), |");
    MarkedText t;
    Fill(t, lines);
    EXPECT_EQ(Show(gml::ArgumentHintAt(t.lines, t.caret, HighlighterStarts(t.lines))), "point_distance(x1,y1,x2,[y2])");
}

TEST(FunctionEntries, EveryEntryReadsBackAsWritten)
{
    std::map<std::string_view, std::string_view> first;
    for (const std::string_view entry : vocabulary::Functions()) {
        const vocabulary::FunctionEntry f = vocabulary::ParseFunctionEntry(entry);
        std::string rebuilt = std::string(f.name) + "(";
        for (std::size_t i = 0; i < f.params.size(); ++i) rebuilt += (i ? "," : "") + std::string(f.params[i]);
        // With no named parameter before it, "..." takes no comma.
        if (f.variadic) rebuilt += f.params.empty() ? "..." : ",...";
        rebuilt += ")";
        // Should the rebuilt text be longer than the entry, substr gives the whole entry and the
        // comparison fails.
        EXPECT_EQ(entry.substr(0, rebuilt.size()), rebuilt);
        // The difference is unsigned: an entry shorter than its rebuilt text wraps to a huge
        // number and fails here as well.
        EXPECT_LE(entry.size() - rebuilt.size(), 1u) << entry; // a blank or a ";" at most
        // emplace leaves a name already present alone, so the map keeps the first of doubled
        // entries. Its keys are views and outlive f, so the name has to point into text that lasts
        // longer than the loop's f.
        first.emplace(f.name, entry);
    }
    for (const auto& [name, entry] : first) {
        const vocabulary::FunctionEntry* f = vocabulary::FindFunction(name);
        // ASSERT ends the test before a null f is read below.
        ASSERT_TRUE(f) << name;
        // For a doubled name the lookup has to give the first entry, not a later one.
        EXPECT_EQ(f->text, entry);
    }
    // The map holds one element for each distinct name, so the difference is the number of
    // repeats. Adding a doubled entry to the vocabulary changes this figure.
    EXPECT_EQ(first.size(), vocabulary::Functions().size() - 17); // the 17 doubled entries
    EXPECT_FALSE(vocabulary::FindFunction("scr_move"));
    // A name cut short by one letter must not match by its prefix.
    EXPECT_FALSE(vocabulary::FindFunction("point_distanc"));
    EXPECT_FALSE(vocabulary::FindFunction(""));
}

} // namespace

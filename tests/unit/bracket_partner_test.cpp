// The partner of the bracket beside the caret: the same kind only, in code
// only (strings and comments as GML reads them, over lines, where a line
// starts inside a comment as the highlighter says), within the script
// section, and no further than the search's bound.
#include "code_text.h"
#include "pos_at.h"

#include "language/bracket_partner.h"

#include <gtest/gtest.h>

namespace {

using namespace scrivelle;
using namespace scrivelle::test;
using gml::BracketPartner;
using Found = BracketPartner::Found;

std::string Show(const std::optional<BracketPartner>& r)
{
    if (!r) return "no bracket";
    const auto at = [](Pos p) { return std::to_string(p.line.v) + ":" + std::to_string(p.col.v); };
    std::string s = "bracket " + at(r->bracket);
    switch (r->found) {
    case Found::Partner: return s + " partner " + at(r->partner) + " length " + std::to_string(r->partnerLength);
    case Found::None: return s + " none";
    case Found::TooFar: return s + " too far";
    }
    return s;
}

struct Case {
    const char* what;
    std::vector<std::string> lines; // "|" the caret, "^" the partner expected
    std::string expected;           // Show() of the result; "" for the partner at "^", length 1
};

TEST(BracketPartner, Table)
{
    const Case kCases[] = {
        {"after an opener", {"f(|a^)"}, ""},
        {"at an opener", {"f|(a^)"}, ""},
        {"after a closer", {"f^(a)|"}, ""},
        {"the one before the caret first", {"^(a)|(b)"}, ""},
        {"the one at the caret when none is before", {"(a) |(b^)"}, ""},
        {"nested, outward", {"(|(a)(b)[c]^)"}, ""},
        {"nested, inward", {"x = (^(a)|)"}, ""},
        {"other kinds do not count", {"[|(])"}, "bracket 1:1 partner 1:3 length 1"},
        {"over lines", {"{|", "    x = 1;", "    f(x);", "^}"}, ""},
        {"backward over lines", {"^{", "  a[1] = (2)", "}|"}, ""},
        {"strings between", {"f(|\")\", ')', \"(\" ^)"}, ""},
        {"a doubled quote stays in the string", {"f(|'it'')s' ^)"}, ""},
        {"a string over lines", {"f(|\"a)", "b)\" ^)"}, ""},
        {"comments between", {"f(| // )", "  /* ) */ a ^)"}, ""},
        {"a block comment over lines", {"^(/* (", ") */", ")|"}, ""},
        {"a line that starts in a comment", {"/* (", ") */ (|", "^)"}, ""},
        {"in a comment: no bracket", {"/* (| */"}, "no bracket"},
        {"in a string: no bracket", {"s = \"(|\""}, "no bracket"},
        {"at a closer", {"f(a|)"}, "bracket 1:4 partner 1:2 length 1"},
        {"nothing beside", {"f (a | b)"}, "no bracket"},
        {"no partner: unclosed", {"f(|a", "b"}, "bracket 1:2 none"},
        {"no partner: unopened", {"a", "b)|"}, "bracket 2:2 none"},
        {"end is a brace", {"{| x = 1 end"}, "bracket 1:1 partner 1:9 length 3"},
        {"begin is a brace", {"begin x = 1 }|"}, "bracket 1:13 partner 1:1 length 5"},
        {"begin nests with braces", {"{| begin end ^}"}, ""},
        {"not across a script section", {"f(|", "#define next", ")"}, "bracket 1:2 none"},
        {"not across a section, backward", {"(", "#define next", ")|"}, "bracket 3:1 none"},
    };
    for (const Case& c : kCases) {
        MarkedText t;
        Fill(t, c.lines);
        const auto r = gml::FindBracketPartner(t.lines, t.caret, HighlighterStarts(t.lines));
        if (c.expected.empty()) {
            ASSERT_TRUE(t.mark) << c.what;
            ASSERT_TRUE(r) << c.what;
            EXPECT_EQ(r->found, Found::Partner) << c.what << ": " << Show(r);
            EXPECT_EQ(r->partner, *t.mark) << c.what << ": " << Show(r);
            EXPECT_EQ(r->partnerLength, 1) << c.what;
        } else {
            EXPECT_EQ(Show(r), c.expected) << c.what;
        }
    }
}

TEST(BracketPartner, NoneBesideACaretBeyondTheLineEnd)
{
    MarkedText t;
    Fill(t, {"f(a)"});
    EXPECT_FALSE(gml::FindBracketPartner(t.lines, At(1, 6), HighlighterStarts(t.lines)));
    EXPECT_TRUE(gml::FindBracketPartner(t.lines, At(1, 5), HighlighterStarts(t.lines)));
}

// A script of code around the given lines of code around the given ones.
MarkedText Padded(int before, const std::string& first, int between, const std::string& last, int after)
{
    std::vector<std::string> lines;
    for (int i = 0; i < before; ++i) lines.push_back("x = y + 1;");
    lines.push_back(first);
    for (int i = 0; i < between; ++i) lines.push_back(i % 7 == 0 ? "a[i] = f(i, 'j)') // ] ) }" : "b = (a + 2) * 3;");
    lines.push_back(last);
    for (int i = 0; i < after; ++i) lines.push_back("x = y + 1;");
    MarkedText t;
    Fill(t, lines);
    return t;
}

TEST(BracketPartner, TheSearchStopsAtItsBound)
{
    // Forward and backward, 4000 lines apart: past blocks of lines either way.
    MarkedText open = Padded(1500, "{|", 3998, "^}", 1500);
    EXPECT_EQ(gml::FindBracketPartner(open.lines, open.caret, HighlighterStarts(open.lines))->partner, *open.mark);
    EXPECT_EQ(gml::FindBracketPartner(open.lines, open.caret, HighlighterStarts(open.lines), 3999)->found, Found::Partner);
    EXPECT_EQ(gml::FindBracketPartner(open.lines, open.caret, HighlighterStarts(open.lines), 3998)->found, Found::TooFar);
    EXPECT_EQ(gml::FindBracketPartner(open.lines, open.caret, HighlighterStarts(open.lines), 100)->found, Found::TooFar);

    MarkedText close = Padded(1500, "^{", 3998, "}|", 1500);
    EXPECT_EQ(gml::FindBracketPartner(close.lines, close.caret, HighlighterStarts(close.lines))->partner, *close.mark);
    EXPECT_EQ(gml::FindBracketPartner(close.lines, close.caret, HighlighterStarts(close.lines), 3999)->found, Found::Partner);
    EXPECT_EQ(gml::FindBracketPartner(close.lines, close.caret, HighlighterStarts(close.lines), 3998)->found, Found::TooFar);

    // With no partner at all, the start or the end of the text within the
    // bound says so; beyond it, the search cannot tell.
    MarkedText lone = Padded(10, "(|", 3000, "", 10);
    EXPECT_EQ(gml::FindBracketPartner(lone.lines, lone.caret, HighlighterStarts(lone.lines))->found, Found::None);
    EXPECT_EQ(gml::FindBracketPartner(lone.lines, lone.caret, HighlighterStarts(lone.lines), 2000)->found, Found::TooFar);
}

TEST(BracketPartner, ABlockOfLinesStartsWhereTheHighlighterSays)
{
    // The lexer starts afresh every so many lines; a comment open across
    // that line still hides what it holds, and the partner is the same
    // found from either side.
    for (const int before : {gml::kBlockLines - 3, gml::kBlockLines - 2, gml::kBlockLines - 1, gml::kBlockLines, gml::kBlockLines + 1}) {
        std::vector<std::string> lines(static_cast<std::size_t>(before), "x = 1;");
        lines[0] = "(|";
        lines.push_back("/* ) ]");
        lines.push_back(") */");
        lines.push_back("^)");
        MarkedText t;
        Fill(t, lines);
        const auto forward = gml::FindBracketPartner(t.lines, t.caret, HighlighterStarts(t.lines));
        ASSERT_EQ(forward->found, Found::Partner) << before;
        EXPECT_EQ(forward->partner, *t.mark) << before;
        const auto back = gml::FindBracketPartner(t.lines, Pos(t.mark->line, ColNo(2)), HighlighterStarts(t.lines));
        ASSERT_EQ(back->found, Found::Partner) << before;
        EXPECT_EQ(back->partner, At(1, 1)) << before;
    }
}

} // namespace

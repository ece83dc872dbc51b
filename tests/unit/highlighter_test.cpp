/*
 * Checks a GML highlighter in three ways: a table of short lines with the tokens each must give,
 * direct tests of the keyword set, the attributes and the progress guard, and random lines on
 * which separate scans must agree. What a line means depends on the state the line before it left,
 * so a tokenizer run takes a start state and gives an end state. That end state is reached by
 * three routes, tokenize, endState and ScanLineEffect, and the table and the random test hold them
 * to each other.
 */
#include "core/failure.h"
#include "core/highlighter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace scrivelle {
namespace {

constexpr auto Com = TokenKind::Comment;
constexpr auto Id = TokenKind::Identifier;
constexpr auto Key = TokenKind::Keyword;
constexpr auto Num = TokenKind::Number;
constexpr auto Spc = TokenKind::Space;
constexpr auto Str = TokenKind::String;
constexpr auto Sym = TokenKind::Symbol;
// The two line states the tests use. The short names keep each table row on one line.
constexpr auto N = LineState::Normal;
constexpr auto C = LineState::BlockComment;

using Expected = std::vector<std::pair<std::string, TokenKind>>;

struct TokenCase {
    std::string text;
    Expected tokens;
    LineState end = N;
    LineState start = N;
};

// Token texts and kinds, in order.
Expected Render(const std::string& text, const std::vector<Token>& tokens)
{
    Expected out;
    // A token holds only a position, a length and a kind, so its text is cut from the line.
    // Comparing texts makes a failure readable, but a wrong position with the same text would
    // pass; the random test checks positions.
    for (const Token& t : tokens) out.emplace_back(text.substr(t.start, t.length), t.kind);
    return out;
}

const Highlighter& Gml()
{
    // Built on first use and shared by the tests. It is const, so no test can change what another
    // one sees.
    static const Highlighter h;
    return h;
}

class TokenTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTable, GivesTheTokensAndTheLineEndState)
{
    const TokenCase& c = GetParam();
    std::vector<Token> tokens;
    const LineState end = Gml().tokenize(c.text, c.start, tokens);
    EXPECT_EQ(Render(c.text, tokens), c.tokens);
    EXPECT_EQ(end, c.end);
    // endState gives no tokens, so a mismatch here with a correct token list points at the scan
    // and not at the tokenizer.
    EXPECT_EQ(Gml().endState(c.text, c.start), c.end) << "the fast scan disagrees";
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    GmlTokens, TokenTable,
    ::testing::Values(
        // Words and keywords.
        TokenCase{"if(", {{"if", Key}, {"(", Sym}}},
        TokenCase{"x/y", {{"x", Id}, {"/", Sym}, {"y", Id}}},
        TokenCase{"+-*;", {{"+", Sym}, {"-", Sym}, {"*", Sym}, {";", Sym}}},
        TokenCase{"If IF iF", {{"If", Key}, {" ", Spc}, {"IF", Key}, {" ", Spc}, {"iF", Key}}},
        TokenCase{"ifx if2 if_", {{"ifx", Id}, {" ", Spc}, {"if2", Id}, {" ", Spc}, {"if_", Id}}},
        TokenCase{"self.x", {{"self", Key}, {".", Sym}, {"x", Id}}},
        TokenCase{"else _while 2while", {{"else", Id}, {" ", Spc}, {"_while", Id}, {" ", Spc}, {"2", Num}, {"while", Key}}},
        TokenCase{"if\xE9x", {{"if", Key}, {"\xE9", Sym}, {"x", Id}}},
        TokenCase{"\x7F\x80@`~", {{"\x7F", Sym}, {"\x80", Sym}, {"@", Sym}, {"`", Sym}, {"~", Sym}}},
        // Numbers.
        TokenCase{"0x1F", {{"0x1F", Num}}},
        TokenCase{"10x", {{"10x", Num}}},
        TokenCase{"0x1Fg", {{"0x1F", Num}, {"g", Id}}},
        TokenCase{"0X1F", {{"0", Num}, {"X1F", Id}}},
        TokenCase{"1e5 1.5", {{"1e5", Num}, {" ", Spc}, {"1.5", Num}}},
        TokenCase{"1e-5", {{"1e", Num}, {"-", Sym}, {"5", Num}}},
        TokenCase{"1..2", {{"1", Num}, {".", Sym}, {".", Sym}, {"2", Num}}},
        TokenCase{"1.2.3", {{"1.2.3", Num}}},
        TokenCase{"1.", {{"1.", Num}}},
        TokenCase{"12abc", {{"12", Num}, {"abc", Id}}},
        TokenCase{".5", {{".", Sym}, {"5", Num}}},
        TokenCase{"$ff $ $fg", {{"$ff", Num}, {" ", Spc}, {"$", Num}, {" ", Spc}, {"$f", Num}, {"g", Id}}},
        // "#" and apostrophe strings.
        TokenCase{"#13 #", {{"#13", Str}, {" ", Spc}, {"#", Str}}},
        TokenCase{"#define", {{"#", Str}, {"define", Id}}},
        TokenCase{"''", {{"''", Str}}},
        TokenCase{"'it''s'", {{"'it'", Str}, {"'s'", Str}}},
        TokenCase{"'''abc'", {{"'''abc'", Str}}},
        TokenCase{"''''x", {{"''''", Str}, {"x", Id}}},
        TokenCase{"'''", {{"'''", Str}}},
        TokenCase{"a 'b /* c", {{"a", Id}, {" ", Spc}, {"'b /* c", Str}}},
        TokenCase{"'a\\'b", {{"'a\\'", Str}, {"b", Id}}},
        // Double quotes are symbols.
        TokenCase{"\"if\"", {{"\"", Sym}, {"if", Key}, {"\"", Sym}}},
        TokenCase{"\"a'b\"", {{"\"", Sym}, {"a", Id}, {"'b\"", Str}}},
        TokenCase{"\"a//b\"", {{"\"", Sym}, {"a", Id}, {"//b\"", Com}}},
        // Comments.
        TokenCase{"x/*c*/y", {{"x", Id}, {"/*c*/", Com}, {"y", Id}}},
        TokenCase{"1/* a", {{"1", Num}, {"/* a", Com}}, C},
        TokenCase{"/*/", {{"/*/", Com}}, C},
        TokenCase{"/**/", {{"/**/", Com}}},
        TokenCase{"/* a /* b */ c */", {{"/* a /* b */", Com}, {" ", Spc}, {"c", Id}, {" ", Spc}, {"*", Sym}, {"/", Sym}}},
        TokenCase{"*/", {{"*", Sym}, {"/", Sym}}},
        TokenCase{"*//x", {{"*", Sym}, {"//x", Com}}},
        TokenCase{"*/*x", {{"*", Sym}, {"/*x", Com}}, C},
        TokenCase{"//a/*b", {{"//a/*b", Com}}},
        TokenCase{"/*a//b*/c", {{"/*a//b*/", Com}, {"c", Id}}},
        TokenCase{"/*'*/'x'", {{"/*'*/", Com}, {"'x'", Str}}},
        // Runs of blanks and control characters.
        TokenCase{"a \t\x01 b", {{"a", Id}, {" \t\x01 ", Spc}, {"b", Id}}},
        // A NUL ends the line's tokens where it stands.
        TokenCase{"ab\0cd"s, {{"ab", Id}}},
        TokenCase{"/*\0*/"s, {{"/*", Com}}, C},
        TokenCase{"'a\0'"s, {{"'a", Str}}},
        TokenCase{"\0/*"s, {}},
        // Lines that start inside a block comment.
        TokenCase{"", {}, C, C},
        TokenCase{"*/x", {{"*/", Com}, {"x", Id}}, N, C},
        TokenCase{"abc // 'x", {{"abc // 'x", Com}}, C, C},
        TokenCase{"/*/", {{"/*/", Com}}, N, C},
        TokenCase{"a*/b/*c", {{"a*/", Com}, {"b", Id}, {"/*c", Com}}, C, C}));

TEST(Highlighter, KeywordsAreMatchedWithoutCaseAndDuplicatesAreDropped)
{
    // The list mixes cases and holds "if" twice, so both the stored words and the word asked for
    // must be folded. The misses below include a prefix, an extension and the empty string, so a
    // match must cover the whole word.
    const Highlighter h({"while", "IF", "if", "Self", "WITH"});
    for (const char* word : {"WHILE", "while", "If", "if", "SELF", "with"}) EXPECT_TRUE(h.isKeyword(word)) << word;
    for (const char* word : {"whil", "whiles", "IFF", "i", "", "other"}) EXPECT_FALSE(h.isKeyword(word)) << word;

    // The typed empty vector picks the constructor that takes a word list. A Highlighter built
    // without arguments, as in Gml(), knows the GML keywords instead.
    const Highlighter none(std::vector<std::string_view>{});
    EXPECT_FALSE(none.isKeyword("if"));
    EXPECT_EQ(none.tokenize("if")[0].kind, TokenKind::Identifier);
}

TEST(Highlighter, KnowsTheTwentyGmlKeywordsInAnyCase)
{
    for (const char* word : {"begin", "break", "case", "continue", "do", "end", "exit", "for", "global", "if",
                             "other", "repeat", "return", "self", "switch", "then", "until", "var", "while",
                             "with"}) {
        EXPECT_TRUE(Gml().isKeyword(word)) << word;
    }
    EXPECT_FALSE(Gml().isKeyword("else"));
    EXPECT_FALSE(Gml().isKeyword("true"));
}

TEST(Highlighter, EveryNonBlankByteIsAWordCharacter)
{
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. Word characters are wider than identifiers: "(" is a Symbol token but still counts
    // as part of a word here.
    for (int c = 0; c < 256; ++c) EXPECT_EQ(Gml().isWordChar(static_cast<unsigned char>(c)), c >= 0x21) << c;
}

TEST(Highlighter, OnlyCommentsAndKeywordsLookDifferent)
{
    const Attribute& comment = Gml().attribute(TokenKind::Comment);
    EXPECT_EQ(comment.name, "Comment");
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(comment.foreground, (Rgb{0, 128, 0}));
    EXPECT_EQ(comment.background, std::nullopt);
    // Members not named here keep their defaults, so the comparison also fails if a comment gains
    // another style.
    EXPECT_EQ(comment.style, FontStyle{.italic = true});
    EXPECT_EQ(Gml().attribute(TokenKind::Keyword).name, "Reserved Word");
    EXPECT_EQ(Gml().attribute(TokenKind::Keyword).style, FontStyle{.bold = true});

    const std::pair<TokenKind, const char*> plain[] = {
        {TokenKind::Identifier, "Identifier"}, {TokenKind::Number, "Number"}, {TokenKind::Preprocessor, "Preprocessor"},
        {TokenKind::Space, "Space"},           {TokenKind::String, "String"}, {TokenKind::Symbol, "Symbol"},
    };
    for (const auto& [kind, name] : plain) {
        const Attribute& a = Gml().attribute(kind);
        EXPECT_EQ(a.name, name);
        // This asks whether a colour is set at all, so an explicit black would fail too.
        EXPECT_FALSE(a.foreground || a.background) << name;
        EXPECT_EQ(a.style, FontStyle{}) << name;
    }
}

TEST(Highlighter, TheSecondEmptyTokenInARowIsABrokenHighlighter)
{
    TokenProgressGuard guard;
    guard.next(0);
    guard.next(3);
    // Allowed, because the token of length 3 came between the two empty ones. The next call makes
    // two empty tokens in a row and has to throw.
    guard.next(0);
    try {
        guard.next(0);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_STREQ(f.what(), "The highlighter seems to be in an infinite loop");
    }
}

// Random lines made mostly of the characters that matter to the rules: the
// tokens must cover each line without gaps up to its first NUL, and the fast
// scans must reach the tokenizer's line-end states.
TEST(Highlighter, FastScanAgreesWithTheTokenizerOnRandomLines)
{
    // Slash, star and both quotes appear twice, so that comment and string marks meet often. The
    // NUL is added as a separate character, which makes it one of 29 equally weighted entries.
    const std::string alphabet = "//**''\"\"\\ \t.xXeE1a_$#;&(\x01\x07\xE9\xAF"s + '\0';
    // A fixed seed, and a plain remainder instead of a library distribution, give the same lines
    // on every run, so a failure can be repeated.
    std::mt19937 rng(20240601);
    // Reused for all calls, so the gap check below also catches tokens left over from the line
    // before.
    std::vector<Token> tokens;
    for (int i = 0; i < 200000; ++i) {
        std::string line(rng() % 40, ' ');
        for (char& c : line) c = alphabet[rng() % alphabet.size()];
        // Computed once without a start state: it holds the end for both starts, and the loop
        // below compares each half.
        const LineEffect effect = ScanLineEffect(line);
        for (LineState start : {N, C}) {
            const LineState end = Gml().tokenize(line, start, tokens);
            ASSERT_EQ(Gml().endState(line, start), end) << '"' << line << "\" from " << int(start);
            ASSERT_EQ(start == N ? effect.fromNormal : effect.fromComment, end) << '"' << line << '"';
            int pos = 0;
            for (const Token& t : tokens) {
                ASSERT_EQ(t.start, pos) << line;
                // Without this an empty token would pass the gap check, as it starts and ends at
                // the same position.
                ASSERT_GE(t.length, 1) << line;
                pos = t.end();
            }
            // Without a NUL, find gives npos, the largest value, and min falls back to the line's
            // size. A NUL in first place gives 0, which matches an empty token list.
            ASSERT_EQ(static_cast<std::size_t>(pos), std::min(line.size(), line.find('\0'))) << line;
        }
    }
}

} // namespace
} // namespace scrivelle

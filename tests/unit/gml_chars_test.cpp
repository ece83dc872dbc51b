// GML's characters: a name is ASCII letters, digits and the underscore, and
// the lexer of the syntax check and the highlighter cut names alike, byte
// for byte, upper half included; the editor's words are wider.
#include "core/highlighter.h"
#include "language/gml_lexer.h"
#include "vocabulary/gml_chars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace scrivelle {
namespace {

bool In(std::string_view set, int c) { return c != 0 && set.find(static_cast<char>(c)) != std::string_view::npos; }

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_";
constexpr std::string_view kDigits = "0123456789";

TEST(GmlChars, NamesAreAsciiLettersDigitsAndTheUnderscore)
{
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(testing::Message() << "byte " << c);
        const auto b = static_cast<unsigned char>(c);
        EXPECT_EQ(gml::IsNameStart(b), In(kLetters, c));
        EXPECT_EQ(gml::IsDigit(b), In(kDigits, c));
        EXPECT_EQ(gml::IsNameChar(b), In(kLetters, c) || In(kDigits, c));
        EXPECT_EQ(gml::IsHexDigit(b), In(kDigits, c) || In("ABCDEFabcdef", c));
        EXPECT_EQ(gml::IsWordByte(b), c >= 0x21);
    }
}

// The first token of the line, as the syntax check's lexer reads it.
gml::Token FirstToken(const std::string& text)
{
    std::unique_ptr<char[]> block(new char[text.size()]);
    std::memcpy(block.get(), text.data(), text.size());
    const gml::BlockLines lines(std::move(block), text.size());
    gml::Lexer lexer(lines);
    gml::Token t;
    do t = lexer.next();
    while (t.kind == gml::Tok::None);
    return t;
}

TEST(GmlChars, TheLexerAndTheHighlighterReadNamesAlike)
{
    const Highlighter highlighter;
    for (int c = 1; c < 256; ++c) {
        if (c == '\n' || c == '\r') continue;
        SCOPED_TRACE(testing::Message() << "byte " << c);
        const auto b = static_cast<unsigned char>(c);
        // Inside a name: "a?b" is one name exactly when ? is a name character.
        const std::string inside = std::string("a") + static_cast<char>(c) + "b";
        const gml::Token name = FirstToken(inside);
        EXPECT_EQ(name.kind, gml::Tok::Name);
        EXPECT_EQ(name.text.size(), gml::IsNameChar(b) ? 3u : 1u);
        const std::vector<Token> tokens = highlighter.tokenize(inside);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens[0].kind, TokenKind::Identifier);
        EXPECT_EQ(tokens[0].length, gml::IsNameChar(b) ? 3 : 1);
        // At a name's start: "?x" starts with a name exactly when ? starts one.
        const std::string start = std::string(1, static_cast<char>(c)) + "x";
        const gml::Token first = FirstToken(start);
        EXPECT_EQ(first.kind == gml::Tok::Name && first.col == ColNo(1), gml::IsNameStart(b));
        EXPECT_EQ(highlighter.tokenize(start)[0].kind == TokenKind::Identifier, gml::IsNameStart(b));
    }
}

} // namespace
} // namespace scrivelle

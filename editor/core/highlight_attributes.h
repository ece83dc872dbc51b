// How each kind of token looks: the eight attributes of the GML highlighter.
//
// An attribute has a text colour and a background colour, each of which may
// be absent (the editor's own colour is used then), and a font style. Only
// comments have a colour of their own (green) and only comments (italic) and
// keywords (bold) have a style; everything else is drawn plain.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace scrivelle {

// The classes that the highlighter gives its tokens. Preprocessor is never
// produced: "#" does not start a preprocessor line in GML.
enum class TokenKind : std::uint8_t {
    Comment,
    Identifier,
    Keyword,
    Number,
    Preprocessor,
    Space,
    String,
    Symbol,
};
inline constexpr int kTokenKindCount = 8;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    constexpr bool operator==(const Rgb&) const = default;
};

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    constexpr bool operator==(const FontStyle&) const = default;
};

struct Attribute {
    std::string_view name;            // as shown to the user, e.g. "Reserved Word"
    std::optional<Rgb> foreground;    // none: the editor's text colour
    std::optional<Rgb> background;    // none: the editor's background
    FontStyle style;
};

// The attribute of each token class, as this program configures them.
const Attribute& AttributeOf(TokenKind kind);

} // namespace scrivelle

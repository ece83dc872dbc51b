/*
 * Keeps the looks of the tokens in a constant table that lasts as long as the program, so the
 * references handed out stay valid.
 */
#include "highlight_attributes.h"

#include <array>

namespace scrivelle {

namespace {

constexpr Rgb kGreen{0, 128, 0};

// Indexed by TokenKind.
const std::array<Attribute, kTokenKindCount> kAttributes{{
    {"Comment", kGreen, std::nullopt, FontStyle{.italic = true}},
    {"Identifier", std::nullopt, std::nullopt, FontStyle{}},
    {"Reserved Word", std::nullopt, std::nullopt, FontStyle{.bold = true}},
    {"Number", std::nullopt, std::nullopt, FontStyle{}},
    {"Preprocessor", std::nullopt, std::nullopt, FontStyle{}},
    {"Space", std::nullopt, std::nullopt, FontStyle{}},
    {"String", std::nullopt, std::nullopt, FontStyle{}},
    {"Symbol", std::nullopt, std::nullopt, FontStyle{}},
}};

} // namespace

const Attribute& AttributeOf(TokenKind kind)
{
    // The table must keep the order of the enum: Keyword is 2 and picks the third entry, "Reserved
    // Word".
    return kAttributes[static_cast<std::size_t>(kind)];
}

} // namespace scrivelle

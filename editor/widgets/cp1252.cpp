/*
 * Converts both ways through one table that covers only bytes 0x80 to 0x9F; outside it, byte and
 * character number are equal.
 */
#include "widgets/cp1252.h"

namespace scrivelle::cp1252 {

namespace {

// 0x80 .. 0x9F; the unassigned bytes map to the control character of their
// own number.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t ToUnicode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
    return b;
}

std::optional<unsigned char> FromUnicode(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    // Only 0x80 to 0x9F and numbers above 0xFF get here: U+20AC is entry 0 and gives 0x80, U+0080
    // is in no entry and gives nothing.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

bool NeedsPlaceholder(unsigned char b)
{
    if (b == '\t') return false;
    if (b < 0x20 || b == 0x7F) return true;
    return b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] == b;
}

} // namespace scrivelle::cp1252

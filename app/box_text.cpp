#include "app/box_text.h"

#include "widgets/cp1252.h"

namespace scrivelle {

namespace {

bool Continues(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `at` and its character; 0 when the
// bytes there are not one (a stray or missing continuation byte, an
// overlong form, a surrogate, or past U+10FFFF).
std::size_t Utf8At(std::string_view s, std::size_t at, char32_t& c)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char b = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    }
    if (length == 0 || at + length > s.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!Continues(byte(i))) return 0;
    c = b & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
    return length;
}

} // namespace

QString BoxText(std::string_view message)
{
    std::u32string text;
    text.reserve(message.size());
    for (std::size_t at = 0; at < message.size();) {
        const auto b = static_cast<unsigned char>(message[at]);
        char32_t c = b;
        std::size_t length = b < 0x80 ? 1 : Utf8At(message, at, c);
        if (length == 0) {
            c = cp1252::ToUnicode(b);
            length = 1;
        }
        text += c;
        at += length;
    }
    return QString::fromStdU32String(text);
}

} // namespace scrivelle

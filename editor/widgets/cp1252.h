// The code page of the script text: one byte is one character, read as
// Windows-1252. The five bytes that Windows-1252 leaves unassigned stand for
// the control characters of the same number (U+0081 and so on), so that every
// byte has a character and converting there and back loses nothing.
#pragma once

#include <optional>

namespace scrivelle::cp1252 {

// The character that byte `b` stands for.
char32_t ToUnicode(unsigned char b);

// The byte for character `c`, or nothing when the code page has none.
std::optional<unsigned char> FromUnicode(char32_t c);

// Bytes that have no glyph of their own (control characters, DEL and the
// unassigned bytes); the editor draws a placeholder for each. Tab is drawn
// as blank space and is not one of them.
bool NeedsPlaceholder(unsigned char b);

} // namespace scrivelle::cp1252

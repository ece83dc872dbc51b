// GML's characters, as Game Maker reads a script's bytes: what a name is
// made of, what a number is made of, and the wider set of bytes that the
// editor's word operations take as one word. The one definition that the
// lexer, the syntax check, the highlighter and Find's whole-word test read.
//
// Only ASCII counts: a byte of the upper half is never a letter, whatever
// the locale, since Game Maker reads none as one.
#pragma once

namespace scrivelle::gml {

// A letter A to Z or a to z, or the underscore: what a name starts with.
constexpr bool IsNameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

constexpr bool IsHexDigit(unsigned char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A letter, a digit or the underscore: what the rest of a name is made of.
constexpr bool IsNameChar(unsigned char c) { return IsNameStart(c) || IsDigit(c); }

// The bytes that the editor's word moves, word deletions and double-click
// take as part of a word: every byte from 0x21 to 0xFF, punctuation and the
// upper half included, so that punctuation does not split words. Wider than
// a name on purpose.
constexpr bool IsWordByte(unsigned char c) { return c >= 0x21; }

} // namespace scrivelle::gml

// A 64-bit digest of a text, so that a caller can tell whether the text
// changed without keeping a copy of it (scripts may be very large).
#pragma once

#include "line_buffer.h"

#include <cstdint>
#include <string_view>

namespace scrivelle {

// The digest of the text the buffer reads as (its WholeText): buffers with
// the same text have the same digest, and different texts almost surely
// not. The empty text, as no lines or one empty line, has the digest 0.
std::uint64_t TextDigest(const LineBuffer& lines);

// The digest of the text that a load makes of these file bytes: the same
// as TextDigest of the lines that LineBuffer::adoptFile splits them into.
std::uint64_t FileTextDigest(std::string_view fileBytes);

} // namespace scrivelle

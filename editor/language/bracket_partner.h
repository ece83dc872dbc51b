// The partner of the bracket beside the caret: for "(", "[" and "{" the
// bracket of the same kind that closes it, for ")", "]" and "}" the one it
// closes, counting only brackets of that kind and only in code, as GML's
// lexer reads it (strings and comments skipped, across lines). GML's
// "begin" and "end" are braces: they nest with "{" and "}" and may be a
// brace's partner.
//
// A bracket beside the caret is the one just before it, else the one at it.
// The search looks at no more than `maxLines` lines past the caret's in its
// direction, so that a keystroke never waits on a big script, and never
// beyond the script section ("#define") the bracket is in.
#pragma once

#include "code_blocks.h"

#include "core/coords.h"
#include "core/line_buffer.h"

#include <optional>

namespace scrivelle::gml {

inline constexpr int kBracketSearchLines = 100000;

struct BracketPartner {
    enum class Found { Partner, None, TooFar };
    Pos bracket;            // the bracket beside the caret (one character)
    Found found = Found::None;
    Pos partner;            // when found: where the partner starts
    int partnerLength = 0;  // 1, or 5 and 3 for "begin" and "end"
    bool operator==(const BracketPartner&) const = default;
};

// Nothing when no bracket in code stands beside the caret.
std::optional<BracketPartner> FindBracketPartner(const LineBuffer& lines, Pos caret,
                                                 const StartsInComment& startsInComment,
                                                 int maxLines = kBracketSearchLines);

} // namespace scrivelle::gml

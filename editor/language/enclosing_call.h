// The call the caret stands in: the innermost pair of parentheses around the
// caret that follows a name (the call's function), and which of its
// arguments holds the caret, counted by the commas at the call's own level:
// commas inside nested calls, parentheses, array indexes, strings and
// comments do not count. The call may run over several lines.
//
// The caret is in no call when a statement lies between it and the
// innermost "(" (a brace, ";", ":", a statement's keyword, a compound
// assignment: none of them stands inside an argument in GML), when that
// "(" is more than `maxLines` lines above, or beyond the script section's
// start.
#pragma once

#include "code_blocks.h"

#include "core/coords.h"
#include "core/line_buffer.h"

#include <optional>
#include <string_view>

namespace scrivelle::gml {

inline constexpr int kCallSearchLines = 1000;

struct EnclosingCall {
    std::string_view name;  // into the line buffer: valid while it is unchanged
    Pos namePos;            // where the name starts
    Pos open;               // the call's "("
    int argument = 0;       // 0 for the first
};

std::optional<EnclosingCall> FindEnclosingCall(const LineBuffer& lines, Pos caret,
                                               const StartsInComment& startsInComment,
                                               int maxLines = kCallSearchLines);

} // namespace scrivelle::gml

// The argument hint: while the caret stands in a call of a built-in
// function, the function's entry of the vocabulary ("point_distance(x1,y1,
// x2,y2)") with the parameter of the argument the caret is in marked. Past
// the last named parameter of an entry that ends in "..." the last named one
// is marked for every further argument; past the parameters of any other
// entry nothing is marked and the whole entry is an error. An entry without
// parameters marks none. The project's own scripts are not in the
// vocabulary and have no hint.
#pragma once

#include "enclosing_call.h"

#include "vocabulary/function_entries.h"

#include <optional>
#include <string_view>

namespace scrivelle::gml {

struct ArgumentHint {
    std::string_view entry;  // as the vocabulary holds it
    // The marked parameter: offsets into `entry`, from and to; equal for none.
    int markFrom = 0;
    int markTo = 0;
    bool pastCount = false;  // more arguments than the entry takes
    int argument = 0;        // the caret's, 0 for the first
    Pos namePos;             // where the call's name starts
};

// The hint for the argument `argument` (from 0) of a call of `f`.
ArgumentHint HintFor(const vocabulary::FunctionEntry& f, int argument);

// The hint at the caret, if it stands in a call of a built-in function.
std::optional<ArgumentHint> ArgumentHintAt(const LineBuffer& lines, Pos caret, const StartsInComment& startsInComment);

} // namespace scrivelle::gml

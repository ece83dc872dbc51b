// What the syntax check finds: the first error of a script section.
#pragma once

#include "core/coords.h"

#include <string>

namespace scrivelle::gml {

struct SyntaxError {
    LineNo line;       // of the whole file, from 1
    ColNo column;      // of that line, from 1; at most its length + 1
    int length = 1;    // characters of the token at fault on that line (0 at a line's end)
    std::string message;
    bool operator==(const SyntaxError&) const = default;
};

} // namespace scrivelle::gml

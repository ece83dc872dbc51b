// The search options of a test, written as letters: c for Match case, w for
// Whole word, x for a regular expression.
#pragma once

#include "search/find_commands.h"

#include <cstring>

namespace scrivelle::search {

inline SearchOptions Opt(const char* flags)
{
    SearchOptions o;
    o.matchCase = std::strchr(flags, 'c') != nullptr;
    o.wholeWord = std::strchr(flags, 'w') != nullptr;
    o.regex = std::strchr(flags, 'x') != nullptr;
    return o;
}

} // namespace scrivelle::search

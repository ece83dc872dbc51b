// The matches of one line that the view shows, for their soft background:
// taken as Replace All takes them (never overlapping, only those inside the
// search range), those that begin before `upTo` (what lies further right is
// out of sight), found until the deadline passes.
#pragma once

#include "core/line_buffer.h"
#include "search/deadline.h"
#include "search/matcher.h"
#include "search/search_range.h"

#include <cstddef>
#include <vector>

namespace scrivelle::search {

struct LineMatches {
    std::vector<Match> matches;
    bool complete = true; // false: the deadline passed before the line was done
    bool costly = false;  // the pattern proved too costly on the line
};

LineMatches MatchesInLine(const Matcher& m, const LineBuffer& lines, LineNo n, const SearchRange& range,
                          std::size_t upTo, const Deadline& deadline);

} // namespace scrivelle::search

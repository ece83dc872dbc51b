// How many matches a search range holds, counted the way Replace All takes
// them (never overlapping, an empty match one place after another, only
// those inside the range), in slices, so that a big script is counted in
// the background. Past kCountLimit the count stops: "more than 10,000".
#pragma once

#include "core/line_buffer.h"
#include "search/deadline.h"
#include "search/match_walk.h"
#include "search/matcher.h"
#include "search/search_range.h"

#include <cstddef>
#include <optional>

namespace scrivelle::search {

inline constexpr std::size_t kCountLimit = 10'000;

class CountRun {
public:
    CountRun(const LineBuffer& lines, const Matcher& m, SearchRange range);
    // Counts on until the deadline passes or about `budget` bytes; true once
    // the count is done.
    bool step(const LineBuffer& lines, const Deadline& deadline = {}, std::size_t budget = kCountSliceBytes);
    // The matches counted, at most kCountLimit + 1.
    std::size_t count() const { return count_; }
    bool pastLimit() const { return count_ > kCountLimit; }
    // The line on which the pattern proved too costly, which ended the count.
    const std::optional<LineNo>& costlyLine() const { return walk_.costlyLine(); }

    static constexpr std::size_t kCountSliceBytes = 8u << 20;

private:
    // Plain text over the whole script: the runs of lines that lie in the
    // loaded file's block are counted as pieces, with no line to find for
    // each match.
    bool stepPlain(const LineBuffer& lines, const Deadline& deadline, std::size_t budget);

    const Matcher& m_;
    bool plainWhole_ = false;
    MatchWalk walk_;
    LineNo line_{1}; // the plain count's next line
    std::size_t count_ = 0;
    bool done_ = false;
};

} // namespace scrivelle::search

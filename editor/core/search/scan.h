// The scan of Find over the line buffer: it reads the lines' bytes where
// they lie (runs of lines that sit one after the other in the loaded file's
// block are searched as one piece), never a copy of the text. A scan does a
// bounded amount of work per call, so that the window can run a long search
// in slices and stay responsive; it pauses between lines and tells where to
// go on.
#pragma once

#include "core/coords.h"
#include "core/line_buffer.h"
#include "search/matcher.h"

#include <cstddef>

namespace scrivelle::search {

struct ScanResult {
    enum Kind { Found, None, Paused } kind = None;
    // Found: where.
    LineNo line{1};
    Match match;
    // Paused: where to go on (a line start).
    LineNo resume{1};
    // The bytes looked at, line breaks counting one each.
    std::size_t bytes = 0;
};

// The first match that begins at or after offset `from` of line `line`, on
// that line or a later one up to line `last`. Pauses once about `budget`
// bytes have been looked at.
ScanResult ScanForward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t from, LineNo last,
                       std::size_t budget);
// The last match that begins before offset `before` of line `line` (every
// match of it for npos), on that line or an earlier one down to line
// `first`. Pauses as ScanForward does; `resume` is then the line to go on
// with (from its end).
ScanResult ScanBackward(const LineBuffer& lines, const Matcher& m, LineNo line, std::size_t before, LineNo first,
                        std::size_t budget);

} // namespace scrivelle::search

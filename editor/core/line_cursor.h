// Where one reader of a line buffer stands: the chunk of its last lookup and
// that chunk's first line, so that reading line after line, down or up, finds
// each line in O(1) instead of searching the running totals every time.
//
// Each reader keeps a cursor of its own and passes it to the buffer's
// lookups, which only read the buffer; so several threads read one buffer at
// once, each through its own cursor, while nothing changes the buffer. A
// cursor that a change may have put wrong (lines came or went before its
// chunk, chunks came or went), or one of another buffer, is of no use, and
// the next lookup through it simply starts afresh: it never gives a wrong
// line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scrivelle {

class LineCursor {
public:
    LineCursor() = default;

private:
    friend class LineBuffer;
    std::uint64_t shape_ = 0; // the layout of lines it was placed in; 0: none
    std::size_t chunk_ = 0;
    int start_ = 0;           // the chunk's first line, from 0
};

} // namespace scrivelle

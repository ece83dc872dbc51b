// Finding the lines in the bytes of a script file, as the file format has
// it: a line runs up to the next CR or LF; then a CR, if one follows, and an
// LF, if one follows, end it. So CR LF, a lone CR and a lone LF each end one
// line, and LF CR ends two.
//
// A big block is scanned in pieces side by side. A piece starts where a line
// starts: right after an LF, or after a CR that no LF follows. Since every
// CR and every LF belongs to the break it ends or starts, a piece scanned on
// its own finds exactly the lines that a scan from the start of the block
// finds there.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scrivelle {

// The kinds of break a scan has passed.
struct BreaksSeen {
    bool cr = false;
    bool lf = false;
    BreaksSeen& operator|=(BreaksSeen o)
    {
        cr = cr || o.cr;
        lf = lf || o.lf;
        return *this;
    }
};

// Calls line(offset, length) for each line that starts in base[begin, end),
// begin being the start of a line and end the start of a line or the end of
// the block. The empty line after a break at the very end of the block is
// not reported: it belongs to no piece.
template <class Line> BreaksSeen ScanLines(const char* base, std::size_t begin, std::size_t end, Line&& line)
{
    BreaksSeen seen;
    const char* p = base + begin;
    const char* const stop = base + end;
    if (p == stop) return seen;
    if (!std::memchr(p, '\r', std::size_t(stop - p))) {
        // Line feeds only (or no breaks at all): each ends the line from
        // `start`; `p` is how far the search has come.
        const char* start = p;
        const auto lineFeedAt = [&](const char* at) {
            line(std::size_t(start - base), std::size_t(at - start));
            seen.lf = true;
            start = at + 1;
        };
#if defined(__SSE2__)
        // Sixteen bytes at a time, the line feeds among them found by their
        // bits in the mask of the bytes that are one: short lines cost no
        // call each.
        const __m128i lf = _mm_set1_epi8('\n');
        for (; stop - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))); mask != 0; mask &= mask - 1)
                lineFeedAt(p + std::countr_zero(mask));
        }
#endif
        for (const char* at; p < stop && (at = static_cast<const char*>(std::memchr(p, '\n', std::size_t(stop - p))));
             p = at + 1)
            lineFeedAt(at);
        if (start < stop) line(std::size_t(start - base), std::size_t(stop - start));
        return seen;
    }
    // Any mix: a line ends at the nearer of the next CR and the next LF;
    // each of the two is searched again only once the scan has passed it.
    const char* nextCr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(stop - p)));
    const char* nextLf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(stop - p)));
    const auto refresh = [&](const char*& next, char c) {
        if (next && next < p) next = static_cast<const char*>(std::memchr(p, c, std::size_t(stop - p)));
    };
    while (p < stop) {
        refresh(nextCr, '\r');
        refresh(nextLf, '\n');
        const char* lineEnd = stop;
        if (nextCr && nextCr < lineEnd) lineEnd = nextCr;
        if (nextLf && nextLf < lineEnd) lineEnd = nextLf;
        line(std::size_t(p - base), std::size_t(lineEnd - p));
        p = lineEnd;
        if (p < stop && *p == '\r') {
            seen.cr = true;
            ++p;
        }
        if (p < stop && *p == '\n') {
            seen.lf = true;
            ++p;
        }
    }
    return seen;
}

// Whether the block's last byte ends a break, so that an empty line follows.
inline bool EndsWithBreak(const char* data, std::size_t size)
{
    return size > 0 && (data[size - 1] == '\r' || data[size - 1] == '\n');
}

// The first line start at or after offset `at` (0 < at < size), or size.
std::size_t NextLineStart(const char* data, std::size_t size, std::size_t at);

// Offsets that cut the block into pieces of about `pieceBytes` bytes (at
// least 1), each moved on to the next line start: 0 first, size last, every
// piece holding at least one byte.
std::vector<std::size_t> CutAtLineStarts(const char* data, std::size_t size, std::size_t pieceBytes);

// The breaks that end in one stretch of a block, counted where the stretch
// was read: every CR, and every LF that no CR of the stretch comes right
// before (an LF at the stretch's start counts, whatever comes before it).
// Stretches follow one another from offset 0 to the end of the block.
struct BreakTally {
    std::size_t offset = 0; // where the stretch starts
    std::uint64_t breaks = 0;
};

// What the reader of a block found in it as it read it: the tallies of its
// stretches in order. Empty when the block was not counted as it was read.
struct BlockBreaks {
    std::vector<BreakTally> stretches;
};

// Counts the breaks of p[0, n) as a BreakTally does.
std::uint64_t CountBreaks(const char* p, std::size_t n);

} // namespace scrivelle

#include "line_scan.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scrivelle {

std::size_t NextLineStart(const char* data, std::size_t size, std::size_t at)
{
    // A line starts after an LF, and after a CR unless an LF follows (then
    // after that LF). The search looks at a window at a time, so that a
    // break near `at` is found without scanning to the end of the block.
    constexpr std::size_t kWindow = 4096;
    for (std::size_t from = at - 1; from < size;) {
        const std::size_t n = std::min(size - from, kWindow);
        const char* cr = static_cast<const char*>(std::memchr(data + from, '\r', n));
        const char* lf = static_cast<const char*>(std::memchr(data + from, '\n', n));
        const char* hit = !cr ? lf : !lf ? cr : std::min(cr, lf);
        if (!hit) {
            from += n;
            continue;
        }
        std::size_t r = std::size_t(hit - data);
        if (*hit == '\r' && r + 1 < size && data[r + 1] == '\n') ++r;
        return r + 1;
    }
    return size;
}

std::vector<std::size_t> CutAtLineStarts(const char* data, std::size_t size, std::size_t pieceBytes)
{
    std::vector<std::size_t> cuts{0};
    pieceBytes = std::max<std::size_t>(pieceBytes, 1);
    for (std::size_t at = pieceBytes; at < size; at += pieceBytes) {
        // The last cut, if it lies at or past `at`, is also the first line
        // start from `at` on.
        if (at <= cuts.back()) continue;
        const std::size_t start = NextLineStart(data, size, at);
        if (start >= size) break;
        cuts.push_back(start);
    }
    if (size > 0) cuts.push_back(size);
    return cuts;
}

std::uint64_t CountBreaks(const char* p, std::size_t n)
{
    std::uint64_t breaks = 0;
    std::size_t i = 0;
    bool crBefore = false; // the byte before p[i] is a CR
#if defined(__SSE2__)
    // Sixteen bytes at a time: a bit for each CR and each LF; an LF whose
    // bit has a CR's bit right before it ends a CR LF and is not counted.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned crs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
        const unsigned lfs = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        if ((crs | lfs) != 0) {
            const unsigned after = (crs << 1) | (crBefore ? 1u : 0u);
            breaks += unsigned(std::popcount(crs)) + unsigned(std::popcount(lfs & ~after & 0xFFFFu));
        }
        crBefore = (crs >> 15) != 0;
    }
#endif
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '\r' || (c == '\n' && !crBefore)) ++breaks;
        crBefore = c == '\r';
    }
    return breaks;
}

} // namespace scrivelle

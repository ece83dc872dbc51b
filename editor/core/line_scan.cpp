#include "line_scan.h"

#include <algorithm>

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
    // Sixteen bytes at a time, each compared with the byte before it too: a
    // break is a CR, or an LF whose byte before is not a CR. Each lane adds
    // up its own breaks, at most 255 before the lanes are summed, so that
    // nothing is counted bit by bit.
    if (n >= 17) {
        breaks += (p[0] == '\r' || p[0] == '\n') ? 1 : 0;
        i = 1;
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i zero = _mm_setzero_si128();
        __m128i sums = zero; // two 64-bit sums
        while (i + 16 <= n) {
            __m128i lanes = zero;
            for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
                const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
                const __m128i isBreak = _mm_or_si128(_mm_cmpeq_epi8(v, cr),
                                                     _mm_andnot_si128(_mm_cmpeq_epi8(before, cr), _mm_cmpeq_epi8(v, lf)));
                lanes = _mm_sub_epi8(lanes, isBreak); // a break's lane is -1
            }
            sums = _mm_add_epi64(sums, _mm_sad_epu8(lanes, zero));
        }
        alignas(16) std::uint64_t halves[2];
        _mm_store_si128(reinterpret_cast<__m128i*>(halves), sums);
        breaks += halves[0] + halves[1];
        crBefore = p[i - 1] == '\r';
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

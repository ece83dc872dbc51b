#include "highlight_scan.h"

#include "up_to_nul.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace scrivelle {

namespace {

// The next "/" or "'" in [p, e), or e. These two are the only bytes that
// become 0x2F when 0x08 is set in them, so eight bytes at a time can be
// tested for either with one zero-byte test.
const char* NextSlashOrApostrophe(const char* p, const char* e)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        constexpr std::uint64_t kEights = 0x0808080808080808ull;
        constexpr std::uint64_t kSlashes = 0x2F2F2F2F2F2F2F2Full;
        while (e - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const std::uint64_t x = (w | kEights) ^ kSlashes;
            // The lowest set bit marks the first zero byte exactly.
            const std::uint64_t zero = (x - kOnes) & ~x & kHighs;
            if (zero) return p + (std::countr_zero(zero) >> 3);
            p += 8;
        }
    }
    while (p < e && (static_cast<unsigned char>(*p) | 0x08) != 0x2F) ++p;
    return p;
}

// Just behind the first "*/" in [p, e), or nullptr when there is none.
const char* AfterClose(const char* p, const char* e)
{
    while (e - p >= 2) {
        const void* star = std::memchr(p, '*', static_cast<std::size_t>(e - p - 1));
        if (!star) return nullptr;
        p = static_cast<const char*>(star);
        if (p[1] == '/') return p + 2;
        ++p;
    }
    return nullptr;
}

// ScanEndState for a line that holds no NUL.
LineState ScanUpToNul(std::string_view line, LineState start)
{
    const char* p = line.data();
    const char* const e = p + line.size();
    if (start == LineState::BlockComment) {
        if (p == e) return LineState::BlockComment;
        p = AfterClose(p, e);
        if (!p) return LineState::BlockComment;
    }
    for (;;) {
        p = NextSlashOrApostrophe(p, e);
        if (p == e) return LineState::Normal;
        if (*p == '/') {
            if (e - p >= 2 && p[1] == '*') {
                p = AfterClose(p + 2, e);
                if (!p) return LineState::BlockComment;
            } else if (e - p >= 2 && p[1] == '/') {
                return LineState::Normal;
            } else {
                ++p;
            }
            continue;
        }
        // A string: two apostrophes right after the opening one belong to it.
        const char* from = p + 1;
        if (e - from >= 2 && from[0] == '\'' && from[1] == '\'') from += 2;
        const void* close = std::memchr(from, '\'', static_cast<std::size_t>(e - from));
        if (!close) return LineState::Normal;
        p = static_cast<const char*>(close) + 1;
    }
}

} // namespace

LineState ScanEndState(std::string_view line, LineState start)
{
    return ScanUpToNul(UpToNul(line), start);
}

LineEffect ScanLineEffect(std::string_view fullLine)
{
    // Without a "*" a line can neither open nor close a block comment, which
    // is true of most lines.
    if (fullLine.empty() || !std::memchr(fullLine.data(), '*', fullLine.size())) return {};
    const std::string_view line = UpToNul(fullLine);
    return {ScanUpToNul(line, LineState::Normal), ScanUpToNul(line, LineState::BlockComment)};
}

} // namespace scrivelle

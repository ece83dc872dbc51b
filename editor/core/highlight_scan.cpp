#include "highlight_scan.h"

#include <array>
#include <cstring>

namespace scrivelle {

namespace {

constexpr std::array<bool, 256> MakeStopTable()
{
    std::array<bool, 256> t{};
    t['/'] = true;
    t['\''] = true;
    return t;
}
constexpr auto kStop = MakeStopTable();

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

} // namespace

std::string_view UpToFirstNul(std::string_view line)
{
    if (line.empty()) return line;
    const void* nul = std::memchr(line.data(), '\0', line.size());
    if (!nul) return line;
    return line.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - line.data()));
}

LineState ScanEndState(std::string_view fullLine, LineState start)
{
    const std::string_view line = UpToFirstNul(fullLine);
    const char* p = line.data();
    const char* const e = p + line.size();
    if (start == LineState::BlockComment) {
        if (p == e) return LineState::BlockComment;
        p = AfterClose(p, e);
        if (!p) return LineState::BlockComment;
    }
    for (;;) {
        while (p < e && !kStop[static_cast<unsigned char>(*p)]) ++p;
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

} // namespace scrivelle

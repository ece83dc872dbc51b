// What the fuzz targets share: reading choices from the fuzzer's bytes, and
// stopping with a message when a rule is broken.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace scrivelle::fuzz {

// Stops the run so that the fuzzer keeps the input that broke the rule.
[[noreturn]] inline void Broken(const char* rule, const char* file, int line, const std::string& detail = {})
{
    std::fprintf(stderr, "%s:%d: broken: %s\n", file, line, rule);
    if (!detail.empty()) std::fprintf(stderr, "  %s\n", detail.c_str());
    std::abort();
}

#define FUZZ_CHECK(cond, ...) \
    do { \
        if (!(cond)) ::scrivelle::fuzz::Broken(#cond, __FILE__, __LINE__, ##__VA_ARGS__); \
    } while (0)

// Bytes shown with the unprintable ones escaped, for failure messages.
inline std::string Shown(std::string_view bytes)
{
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

// Reads choices from the input; once it is used up every choice is 0, so
// any input makes a valid run.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}

    bool done() const { return p_ == end_; }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

    std::uint8_t byte() { return p_ < end_ ? *p_++ : 0; }
    bool flag() { return byte() & 1; }
    // A number from lo to hi (inclusive).
    int range(int lo, int hi)
    {
        if (hi <= lo) return lo;
        const unsigned span = static_cast<unsigned>(hi - lo) + 1;
        unsigned v = byte();
        if (span > 256) v = v << 8 | byte();
        return lo + static_cast<int>(v % span);
    }
    // Up to maxLength raw bytes.
    std::string_view bytes(std::size_t maxLength)
    {
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(range(0, static_cast<int>(maxLength))), left());
        const std::string_view out(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return out;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

} // namespace scrivelle::fuzz

#include "text_digest.h"

#include <cstring>
#include <functional>

namespace scrivelle {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// Takes the lines in order: each line's hash is mixed with the running
// value, and the line count goes in last, so that moving a break between
// lines changes the digest too.
class Digester {
public:
    void add(std::string_view line)
    {
        if (count_ == 0) firstEmpty_ = line.empty();
        ++count_;
        digest_ ^= std::hash<std::string_view>{}(line) + kGolden + (digest_ << 6) + (digest_ >> 2);
    }
    std::uint64_t result() const
    {
        if (count_ == 0 || (count_ == 1 && firstEmpty_)) return 0;
        return digest_ ^ static_cast<std::uint64_t>(count_) * 0xFF51AFD7ED558CCDull;
    }

private:
    std::uint64_t digest_ = kGolden;
    std::uint64_t count_ = 0;
    bool firstEmpty_ = false;
};

} // namespace

std::uint64_t TextDigest(const LineBuffer& lines)
{
    Digester d;
    lines.forEach(LineNo(1), [&](std::string_view line) { d.add(line); });
    return d.result();
}

std::uint64_t FileTextDigest(std::string_view bytes)
{
    // The lines as a load splits them: CR LF, a lone CR and a lone LF each
    // end a line (LF CR is two breaks), a break at the very end leaves an
    // empty last line, and no bytes make no lines.
    Digester d;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const auto next = [&](char c) {
        return static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p)));
    };
    const char* nextCr = bytes.empty() ? nullptr : next('\r');
    const char* nextLf = bytes.empty() ? nullptr : next('\n');
    while (p < end) {
        if (nextCr && nextCr < p) nextCr = next('\r');
        if (nextLf && nextLf < p) nextLf = next('\n');
        const char* stop = end;
        if (nextCr && nextCr < stop) stop = nextCr;
        if (nextLf && nextLf < stop) stop = nextLf;
        d.add(std::string_view(p, static_cast<std::size_t>(stop - p)));
        p = stop;
        if (p < end && *p == '\r') ++p;
        if (p < end && *p == '\n') ++p;
    }
    if (!bytes.empty() && (end[-1] == '\r' || end[-1] == '\n')) d.add({});
    return d.result();
}

} // namespace scrivelle

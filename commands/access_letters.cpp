/*
 * Picks access letters greedily in one pass over the captions, then writes a chosen offset into a
 * caption as an ampersand mark.
 */
#include "commands/access_letters.h"

#include <array>

namespace scrivelle {

namespace {

// The key that a character stands for: the digit, or the letter in capitals;
// 0 for characters that cannot be access letters.
char AccessKey(char c)
{
    if (c >= '0' && c <= '9') return c;
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return 0;
}

} // namespace

std::vector<std::optional<std::size_t>> AssignAccessLetters(const std::vector<std::string_view>& captions)
{
    // Indexed by AccessKey's result, which is plain ASCII, so 128 entries are enough.
    std::array<bool, 128> taken{};
    std::vector<std::optional<std::size_t>> out;
    out.reserve(captions.size());
    for (std::string_view caption : captions) {
        std::optional<std::size_t> at;
        for (std::size_t i = 0; i < caption.size(); ++i) {
            const char key = AccessKey(caption[i]);
            // After "Cut" takes C, "Copy" skips its own C and takes the o at offset 1.
            if (key == 0 || taken[static_cast<unsigned char>(key)]) continue;
            taken[static_cast<unsigned char>(key)] = true;
            at = i;
            break;
        }
        // Pushed even when empty, so results keep the captions' indexes.
        out.push_back(at);
    }
    return out;
}

std::string MarkAccessLetter(std::string_view caption, std::optional<std::size_t> at)
{
    std::string out;
    out.reserve(caption.size() + 2);
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (at && *at == i) out += '&';
        // "A & B" marked at 0 becomes "&A && B".
        if (caption[i] == '&') out += '&';
        out += caption[i];
    }
    return out;
}

} // namespace scrivelle

// The byte search under plain-text Find: 16 bytes at a time where the text
// is long enough, one at a time near its end, and with "Match case" off the
// two cases of a letter of Windows-1252 alike (a bracket, a brace, @ and `
// differ by the same bit as the two cases of a letter and must not be taken
// for each other). Checked against a search byte by byte.
#include "search/matcher.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace scrivelle::search {
namespace {

bool SameByte(char a, char b, bool fold)
{
    // Windows-1252's capitals: A to Z, and the accented ones from À to Þ
    // but for ×.
    const auto lower = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        const bool capital = (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
        return capital ? static_cast<char>(u | 0x20) : c;
    };
    return fold ? lower(a) == lower(b) : a == b;
}

std::size_t ByteByByte(std::string_view hay, std::string_view needle, bool fold, std::size_t from)
{
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
        bool same = true;
        for (std::size_t k = 0; k < needle.size() && same; ++k) same = SameByte(hay[i + k], needle[k], fold);
        if (same) return i;
    }
    return std::string_view::npos;
}

TEST(FindBytes, AgreesWithASearchByteByByte)
{
    static const char kBytes[] = "aAbB[{@`_0 \xe9\xc9\xd7\xf7";
    const std::size_t alphabet = sizeof kBytes - 1;
    std::mt19937 rng(2718);
    for (int round = 0; round < 20000; ++round) {
        std::string hay(rng() % 70, ' ');
        for (char& c : hay) c = kBytes[rng() % alphabet];
        std::string needle(1 + rng() % 5, ' ');
        for (char& c : needle) c = kBytes[rng() % alphabet];
        // Often a piece of the text, its letters' case changed.
        if (hay.size() > needle.size() && rng() % 2) {
            needle = hay.substr(rng() % (hay.size() - needle.size()), needle.size());
            for (char& c : needle)
                if (rng() % 3 == 0 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) c ^= 0x20;
        }
        const bool fold = rng() % 2;
        const std::size_t from = hay.empty() ? 0 : rng() % hay.size();
        ASSERT_EQ(FindBytes(hay, needle, fold, from), ByteByByte(hay, needle, fold, from))
            << testing::PrintToString(hay) << " / " << testing::PrintToString(needle) << (fold ? " ignoring case" : "")
            << " from " << from;
    }
}

} // namespace
} // namespace scrivelle::search

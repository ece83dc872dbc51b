/*
 * Checks the vocabulary lists against fixed counts, hashes and entries. A list is joined into one
 * text with a line feed after every entry, and the SHA-256 of that text must equal a written-in
 * value, so a changed, moved or lost character shows. The hash function lives here too and has a
 * test of its own with two known answers. The other tests spell out what a bare hash mismatch
 * would not explain: the order, a doubled run of entries and trailing blanks. The lists are only
 * read, so the tests may run in any order.
 */
#include "vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace scrivelle::vocabulary {
namespace {

// SHA-256 of a byte string, small and slow; enough to check that the
// compiled lists are exactly the lists as written.
std::string Sha256(const std::string& message)
{
    static constexpr std::array<std::uint32_t, 64> k = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // n must stay within 1 to 31, as a shift by 32 is undefined; the calls below use 2 to 25.
    const auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };

    // Pads to whole 64-byte blocks: "abc" gets the 0x80 byte, 52 zeros and an 8-byte length, 64 in
    // all. A 56-byte message has no room left for the length and grows to 128.
    std::string data = message;
    data += '\x80';
    while (data.size() % 64 != 56) data += '\0';
    // Counted from message, since data already holds padding by now.
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    for (int i = 7; i >= 0; --i) data += static_cast<char>(bits >> (8 * i));

    for (std::size_t block = 0; block < data.size(); block += 64) {
        std::array<std::uint32_t, 64> w{};
        // Bytes go in high end first. Without the unsigned cast a byte from 0x80 on could be
        // sign-extended and overwrite the bits already gathered.
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 4; ++j) w[i] = (w[i] << 8) | static_cast<unsigned char>(data[block + 4 * i + j]);
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on a copy, because the old h is still needed for the addition after
        // them.
        auto v = h;
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
            const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + maj;
            // The right side is built in full from the old v before the assignment, so no element
            // is read after it has changed.
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (int i = 0; i < 8; ++i) h[i] += v[i];
    }
    std::string hex;
    // Eight digits and the closing NUL; %08x keeps leading zeros, without which the hash would
    // come out short.
    char digits[9];
    for (std::uint32_t x : h) {
        std::snprintf(digits, sizeof digits, "%08x", x);
        hex += digits;
    }
    return hex;
}

// The list as the file holds it: every entry followed by a line feed.
std::string AsFile(const std::vector<std::string_view>& list)
{
    std::string text;
    for (std::string_view entry : list) (text += entry) += '\n';
    return text;
}

TEST(Vocabulary, Sha256IsRight)
{
    EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Vocabulary, ListsAreCompiledInExactlyAsWritten)
{
    struct List {
        const std::vector<std::string_view>& entries;
        std::size_t count;
        const char* sha256;
    };
    const List lists[] = {
        {Keywords(), 20, "3de23807b719f228b2cc643b88604ef02d063267ca298d545a0ba267ff9da34d"},
        {Functions(), 1022, "93e9425489264acc830f72ed28e8cbbacbb3c7f13ff8b74efa90cd46e747c3a9"},
        {Constants(), 436, "abffff7cbcb52d467115da82bf69cfd49e8911bfdcb29bc116cb4723b40e7dc0"},
    };
    for (const List& list : lists) {
        // A wrong count means entries lost or added; a right count with a wrong hash means altered
        // or reordered text.
        EXPECT_EQ(list.entries.size(), list.count);
        EXPECT_EQ(Sha256(AsFile(list.entries)), list.sha256) << list.entries.front();
        for (std::string_view entry : list.entries) {
            EXPECT_FALSE(entry.empty());
            // A line feed inside an entry would make AsFile's text ambiguous: one entry could pass
            // for two.
            EXPECT_EQ(entry.find_first_of("\"\\\r\n"), std::string_view::npos) << entry;
        }
    }
}

TEST(Vocabulary, KeywordsAreTheTwentyCapitalisedWords)
{
    const std::vector<std::string_view> expected = {"BEGIN",  "BREAK",  "CASE",   "CONTINUE", "DO",   "END",  "EXIT",
                                                    "FOR",    "GLOBAL", "IF",     "OTHER",    "REPEAT", "RETURN",
                                                    "SELF",   "SWITCH", "THEN",   "UNTIL",    "VAR",  "WHILE", "WITH"};
    EXPECT_EQ(Keywords(), expected);
}

TEST(Vocabulary, TheRunOfSeventeenWindowEntriesIsDoubled)
{
    const auto& f = Functions();
    EXPECT_EQ(f[402], "window_get_cursor()");  // entry 403
    EXPECT_EQ(f[418], "window_mouse_set(x,y)"); // entry 419
    // Entries 402 to 418 must equal 419 to 435, in the same order.
    EXPECT_TRUE(std::equal(f.begin() + 402, f.begin() + 419, f.begin() + 419));
    std::vector<std::string_view> sorted = f;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings equal entries together, as unique drops only neighbours. The doubled run
    // alone accounts for at least 17 surplus entries, so exactly 17 means that nothing else
    // repeats.
    EXPECT_EQ(f.size() - static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin()), 17u);
}

TEST(Vocabulary, TrailingBlanksArePartOfTheirEntries)
{
    // back() needs a non-empty entry, which the test of the compiled lists checks.
    const auto endsInBlank = [](std::string_view e) { return e.back() == ' '; };
    EXPECT_EQ(std::count_if(Functions().begin(), Functions().end(), endsInBlank), 118);
    EXPECT_NE(std::find(Functions().begin(), Functions().end(), "draw_clear(col) "), Functions().end());
    EXPECT_NE(std::find(Functions().begin(), Functions().end(), "draw_sprite(sprite,subimg,x,y) "), Functions().end());
    EXPECT_EQ(std::count_if(Constants().begin(), Constants().end(), endsInBlank), 1);
    EXPECT_NE(std::find(Constants().begin(), Constants().end(), "image_yscale "), Constants().end());
}

// The indexes pin the borders between the parts of Constants(): 0 to 101, 102 to 150, and 151 to
// the end. An entry added to one part shifts all that follow.
TEST(Vocabulary, ListsKeepTheirGivenOrder)
{
    EXPECT_EQ(Functions().front(), "is_real(val)");
    EXPECT_EQ(Functions()[3], "choose(x1,x2,x3,...)");
    EXPECT_EQ(Functions().back(), "mplay_data_mode(guaranteed)");
    EXPECT_EQ(Constants().front(), "argument");
    EXPECT_EQ(Constants()[101], "working_directory"); // last game-wide variable
    EXPECT_EQ(Constants()[102], "alarm");             // first instance variable
    EXPECT_EQ(Constants()[151], "all");               // first constant
    EXPECT_EQ(Constants().back(), "vk_up");
}

} // namespace
} // namespace scrivelle::vocabulary

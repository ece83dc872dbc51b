// The digest of the text a file loads as, worked out from the file's bytes
// alone: the same as the digest of the lines the load makes of them.
#include "core/line_buffer.h"
#include "core/text_digest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

using namespace scrivelle;

namespace {

std::uint64_t DigestOfLoadedLines(const std::string& bytes)
{
    std::unique_ptr<char[]> block(new char[bytes.size()]);
    if (!bytes.empty()) std::memcpy(block.get(), bytes.data(), bytes.size());
    LineBuffer lines;
    lines.adoptFile(std::move(block), bytes.size());
    return TextDigest(lines);
}

TEST(FileTextDigest, SameAsTheLoadedLines)
{
    const std::string files[] = {
        "", "a", "ab\ncd", "a\n", "a\r\n", "a\r", "\n", "\r\n", "\r", "\n\r", "\r\r\n", "a\n\rb", "a\r\r\nb",
        "\n\n", "x = 1;\r\ny = 2;\r\n", std::string("a\0b\n\0", 5), "one line without a break",
    };
    for (const std::string& f : files) EXPECT_EQ(FileTextDigest(f), DigestOfLoadedLines(f)) << '"' << f << '"';
}

TEST(FileTextDigest, SameAsTheLoadedLinesForRandomBytes)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::string f;
        const int length = static_cast<int>(rng() % 24);
        for (int i = 0; i < length; ++i) f += "ab\r\n\0"[rng() % 5];
        ASSERT_EQ(FileTextDigest(f), DigestOfLoadedLines(f)) << "round " << round;
    }
}

TEST(FileTextDigest, SameAsTheLoadedLinesForABigFile)
{
    // Big enough for a load to split its work; every kind of break.
    std::mt19937 rng(11);
    std::string f;
    const char* const breaks[] = {"\n", "\r\n", "\r", "\n\r"};
    while (f.size() < (std::size_t(9) << 20)) {
        f.append(static_cast<std::size_t>(rng() % 40), 'x');
        f += breaks[rng() % 4];
    }
    EXPECT_EQ(FileTextDigest(f), DigestOfLoadedLines(f));
    f.back() = 'y'; // no break at the end
    EXPECT_EQ(FileTextDigest(f), DigestOfLoadedLines(f));
}

TEST(FileTextDigest, TellsTextsApart)
{
    EXPECT_EQ(FileTextDigest(""), 0u);
    EXPECT_NE(FileTextDigest("a\nb"), FileTextDigest("a\nb\n"));
    EXPECT_NE(FileTextDigest("ab\n"), FileTextDigest("a\nb"));
    // The break's kind is not part of the text.
    EXPECT_EQ(FileTextDigest("a\r\nb"), FileTextDigest("a\nb"));
}

} // namespace

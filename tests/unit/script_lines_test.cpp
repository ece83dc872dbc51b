// The lines of a file's bytes as the check from the command line reads them,
// without a line buffer: the same lines as a load finds, whatever the line
// breaks, read from any line on, in batches of any size, with the lines
// counted on one thread or several.
#include "language/script_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace scrivelle;
using scrivelle::gml::BlockLines;

std::unique_ptr<char[]> Copy(const std::string& bytes)
{
    std::unique_ptr<char[]> block(new char[bytes.size() + 1]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

// The lines a load finds in the bytes.
std::vector<std::string> Loaded(const std::string& bytes)
{
    LineBuffer lines;
    lines.adoptFile(Copy(bytes), bytes.size());
    std::vector<std::string> out;
    for (int n = 1; n <= lines.count(); ++n) out.emplace_back(lines.text(LineNo(n)));
    return out;
}

// The lines of the block from line `from` on, `batch` at a time.
std::vector<std::string> Read(const BlockLines& block, LineNo from, int batch)
{
    std::vector<std::string> out;
    const auto reader = block.reader();
    std::vector<std::string_view> views(static_cast<std::size_t>(batch));
    for (LineNo n = from;;) {
        const int got = reader->views(n, views.data(), batch);
        if (got == 0) break;
        for (int i = 0; i < got; ++i) out.emplace_back(views[static_cast<std::size_t>(i)]);
        n = n + got;
    }
    return out;
}

TEST(BlockLines, LinesAsALoadFindsThem)
{
    const std::string kCases[] = {
        "", "a", "a\n", "\n", "\r", "\r\n", "a\nb", "a\r\nb\r\n", "a\rb\r", "a\n\rb", "\n\r\n\r", "a\r\r\nb",
        "x = 1\r\n\r\ny = 2\n\nz", std::string("nul\0inside\nline", 15),
    };
    for (const std::string& bytes : kCases) {
        const BlockLines block(Copy(bytes), bytes.size());
        const std::vector<std::string> expected = Loaded(bytes);
        EXPECT_EQ(block.count(), static_cast<int>(expected.size())) << bytes;
        EXPECT_EQ(Read(block, LineNo(1), 1), expected) << bytes;
        EXPECT_EQ(Read(block, LineNo(1), 1000), expected) << bytes;
    }
}

// A block far bigger than the stretch between two of its marks, with every
// kind of break: any line can be read from, with the reader sent back and
// forth, and the count on several threads is the count on one.
TEST(BlockLines, AnyLineOfABigBlock)
{
    std::mt19937 rng(7);
    std::string bytes;
    const char* const kBreaks[] = {"\n", "\r\n", "\r", "\n\r"};
    while (bytes.size() < 600'000) {
        bytes.append(rng() % 90, 'a' + static_cast<char>(rng() % 26));
        if (rng() % 500 == 0) bytes.append(200'000, 'w'); // a line longer than the marks' stretch
        bytes += kBreaks[rng() % (rng() % 10 == 0 ? 4 : 1)];
    }
    const std::vector<std::string> expected = Loaded(bytes);
    const BlockLines one(Copy(bytes), bytes.size(), 1);
    const BlockLines four(Copy(bytes), bytes.size(), 4);
    ASSERT_EQ(one.count(), static_cast<int>(expected.size()));
    EXPECT_EQ(four.count(), one.count());
    EXPECT_EQ(Read(four, LineNo(1), 777), expected);
    EXPECT_LT(one.memoryUsed(), 64u << 10);

    const auto reader = one.reader();
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(one.count()));
        std::string_view views[3];
        const int got = reader->views(LineNo(n), views, 3);
        ASSERT_EQ(got, std::min(3, one.count() - n + 1)) << n;
        for (int i = 0; i < got; ++i) ASSERT_EQ(views[i], expected[static_cast<std::size_t>(n - 1 + i)]) << n + i;
    }
    // lineAt: the line that starts at a byte, or holds it.
    std::int64_t start = 0;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (k % 97 == 0) {
            ASSERT_EQ(one.lineAt(start), LineNo::fromOffset(static_cast<int>(k))) << start;
            ASSERT_EQ(one.lineAt(start + static_cast<std::int64_t>(expected[k].size()) / 2),
                      LineNo::fromOffset(static_cast<int>(k)));
        }
        start += static_cast<std::int64_t>(expected[k].size());
        if (start < one.size() && bytes[static_cast<std::size_t>(start)] == '\r') ++start;
        if (start < one.size() && bytes[static_cast<std::size_t>(start)] == '\n') ++start;
    }
    EXPECT_EQ(one.lineAt(one.size()), LineNo(one.count()));
}

} // namespace

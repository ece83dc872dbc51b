// A script of 1 GB through the edit cycle of the core: it loads, takes the
// "Applies to" wrap and a typed character, and is written back byte for
// byte. The script is made in a temporary folder and removed afterwards;
// the test is skipped where the disk or the memory is too small for it. On
// the way the program never holds more than one and a half times the
// script, and 64 MiB, beyond what it held before the load.
#include "commands/applies_to.h"
#include "core/commands.h"
#include "core/failure.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace scrivelle;

namespace {

constexpr std::size_t kBlockSize = std::size_t(1) << 20;
constexpr int kBlocks = 1024;

// Lines of 0 to 100 bytes, now and then one of 3000, of every byte but CR
// and LF (tabs, NULs and high bytes too), each ended by CR LF, filling one
// block exactly.
std::string Pattern()
{
    std::mt19937 rng(1);
    std::string block;
    block.reserve(kBlockSize);
    while (block.size() < kBlockSize) {
        std::size_t length = rng() % 500 == 0 ? 3000 : rng() % 101;
        if (block.empty()) length = 40; // room for the block's stamp
        length = std::min(length, kBlockSize - 2 - block.size());
        for (std::size_t i = 0; i < length; ++i) {
            char c;
            do c = static_cast<char>(rng());
            while (c == '\r' || c == '\n');
            block += c;
        }
        block += "\r\n";
    }
    return block;
}

// Block k of the script: the pattern, stamped with k at its start.
void Stamp(std::string& block, int k)
{
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%08x", k);
    block.replace(0, 8, stamp);
}

// The memory the process holds now, and the most it has held.
std::uint64_t ResidentBytes()
{
    std::ifstream in("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    in >> size >> resident;
    return resident * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

std::uint64_t PeakResidentBytes()
{
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return std::uint64_t(use.ru_maxrss) << 10;
}

// Builds under AddressSanitizer keep freed memory back and hold shadow
// memory beside it: their figures say nothing of the program's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsMeasured = false;
#else
constexpr bool kMemoryIsMeasured = true;
#endif
#else
constexpr bool kMemoryIsMeasured = true;
#endif

std::uint64_t AvailableMemory()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit) {
        if (key == "MemAvailable:") return kb << 10;
    }
    return 0;
}

class HugeScript : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path temp = fs::temp_directory_path();
        std::error_code ec;
        const fs::space_info disk = fs::space(temp, ec);
        if (ec || disk.available < (std::uint64_t(3) << 30)) GTEST_SKIP() << "less than 3 GB free in " << temp;
        // The file's block, its lines, the wrap's whole text and room
        // around them.
        if (AvailableMemory() < (std::uint64_t(5) << 30)) GTEST_SKIP() << "less than 5 GB of memory available";
        std::string templ = (temp / "scrivelle-huge-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

TEST_F(HugeScript, LoadsTakesTheWrapAndATypedCharacterAndIsWrittenBackExactly)
{
    const std::string in = dir_ + "/script.gml";
    const std::string out = dir_ + "/saved.gml";
    std::string block = Pattern();
    {
        std::ofstream file(in, std::ios::binary);
        for (int k = 0; k < kBlocks; ++k) {
            Stamp(block, k);
            file.write(block.data(), std::streamsize(block.size()));
        }
        ASSERT_TRUE(file.good());
    }

    // From here to the save's end the program may hold at most one and a
    // half times the script beyond what it held before, and 64 MiB more.
    const std::uint64_t before = ResidentBytes();
    const std::uint64_t peakBefore = PeakResidentBytes();
    EditorState s;
    LoadScriptFile(s, in);
    ASSERT_EQ(s.doc.lineBreakStyle(), LineBreakStyle::CrLf);
    ASSERT_EQ(s.lines().text(s.lines().last()), ""); // after the final break
    const std::int64_t size = std::int64_t(kBlockSize) * kBlocks;
    ASSERT_EQ(s.lines().charsBefore(s.lines().last()), size);

    AppliesToBar bar;
    bar.otherChecked = true;
    WrapScript(s, bar);
    ASSERT_EQ(s.caret, At(1, 14)); // just after the header
    TypeChar(s, 'x');
    SaveScriptFile(s, out);
    if (kMemoryIsMeasured) {
        const std::uint64_t bound = before + std::uint64_t(size) * 3 / 2 + (std::uint64_t(64) << 20);
        EXPECT_LE(PeakResidentBytes(), std::max(bound, peakBefore))
            << "held " << ((PeakResidentBytes() - before) >> 20) << " MiB beyond the start for a script of "
            << (size >> 20) << " MiB";
    }

    // The header and the character, the script as it was, and the brace
    // on its last, empty line, read back a block at a time.
    std::ifstream saved(out, std::ios::binary);
    std::string got(kBlockSize, '\0');
    const auto next = [&](std::size_t n) {
        saved.read(got.data(), std::streamsize(n));
        return std::string_view(got.data(), std::size_t(saved.gcount()));
    };
    ASSERT_EQ(next(14), "with(other) {x");
    for (int k = 0; k < kBlocks; ++k) {
        Stamp(block, k);
        ASSERT_TRUE(next(kBlockSize) == block) << "block " << k;
    }
    ASSERT_EQ(next(kBlockSize), "}");
}

} // namespace

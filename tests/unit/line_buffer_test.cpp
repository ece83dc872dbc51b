#include "core/line_buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace scrivelle;

namespace {

std::unique_ptr<char[]> Block(std::string_view bytes)
{
    std::unique_ptr<char[]> p(new char[bytes.size()]);
    if (!bytes.empty()) std::memcpy(p.get(), bytes.data(), bytes.size());
    return p;
}

std::vector<std::string> Lines(const LineBuffer& b)
{
    std::vector<std::string> out;
    b.forEach(LineNo(1), [&](std::string_view l) { out.emplace_back(l); });
    return out;
}

using namespace std::string_literals;

struct SplitCase {
    std::string bytes;
    std::vector<std::string> lines;
    LineBreakStyle style;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }
};

const SplitCase kSplitCases[] = {
    {""s, {}, LineBreakStyle::CrLf},
    {"a"s, {"a"}, LineBreakStyle::CrLf},
    {"a\r\nb\r\n"s, {"a", "b", ""}, LineBreakStyle::CrLf},
    {"a\nb"s, {"a", "b"}, LineBreakStyle::Lf},
    {"a\rb\r"s, {"a", "b", ""}, LineBreakStyle::Cr},
    {"a\r\nb\nc"s, {"a", "b", "c"}, LineBreakStyle::CrLf},
    {"a\n\rb"s, {"a", "", "b"}, LineBreakStyle::CrLf},
    {"a\r\r\nb"s, {"a", "", "b"}, LineBreakStyle::CrLf},
    {"\n"s, {"", ""}, LineBreakStyle::Lf},
    {"\r"s, {"", ""}, LineBreakStyle::Cr},
    {"\r\n"s, {"", ""}, LineBreakStyle::CrLf},
    {"\n\n\n"s, {"", "", "", ""}, LineBreakStyle::Lf},
    {"\r\r"s, {"", "", ""}, LineBreakStyle::Cr},
    {"x\0y\tz\xff\x80\n\0"s, {"x\0y\tz\xff\x80"s, "\0"s}, LineBreakStyle::Lf},
    {"\0\r\0"s, {"\0"s, "\0"s}, LineBreakStyle::Cr},
};

class AdoptFileSplits : public testing::TestWithParam<SplitCase> {};

TEST_P(AdoptFileSplits, IntoLinesAndStyle)
{
    const SplitCase& c = GetParam();
    LineBuffer b;
    b.insert(LineNo(1), "left over");
    const LineBreakStyle style = b.adoptFile(Block(c.bytes), c.bytes.size());
    EXPECT_EQ(Lines(b), c.lines);
    EXPECT_EQ(style, c.style);
    ASSERT_EQ(b.count(), static_cast<int>(c.lines.size()));
    for (int n = 1; n <= b.count(); ++n) EXPECT_EQ(b.state(LineNo(n)), kStateUnknown);
}

INSTANTIATE_TEST_SUITE_P(Table, AdoptFileSplits, testing::ValuesIn(kSplitCases));

TEST(LineBuffer, EmptyBufferDiffersFromOneEmptyLine)
{
    LineBuffer b;
    EXPECT_TRUE(b.empty());
    b.insert(LineNo(1), "");
    EXPECT_EQ(b.count(), 1);
    EXPECT_EQ(b.text(LineNo(1)), "");
    b.erase(LineNo(1));
    EXPECT_TRUE(b.empty());
    b.insert(LineNo(1), "again");
    EXPECT_EQ(Lines(b), std::vector<std::string>{"again"});
}

TEST(LineBuffer, LineTooLongForAnEntryStillReadsAndEdits)
{
    const std::string big(700000, 'q');
    const std::string data = "a\n" + big + "\nz";
    LineBuffer b;
    b.adoptFile(Block(data), data.size());
    ASSERT_EQ(b.count(), 3);
    EXPECT_EQ(b.text(LineNo(2)), big);
    // Parts of the long line, handed back as views into the buffer.
    b.insert(LineNo(3), b.text(LineNo(2)).substr(1));
    b.set(LineNo(2), b.text(LineNo(2)).substr(0, 600000));
    EXPECT_EQ(b.text(LineNo(2)), big.substr(0, 600000));
    EXPECT_EQ(b.text(LineNo(3)), big.substr(1));
    EXPECT_EQ(b.text(LineNo(4)), "z");
}

// The line written n-th by a change: its bytes, `width` of them (a few far
// longer than a page takes), none the same as another line's.
std::string NumberedLine(int n, std::size_t width)
{
    std::string s = std::to_string(n) + ":";
    s.resize(n % 997 == 0 ? 70000 : width, static_cast<char>('a' + n % 26));
    return s;
}

// A change of many lines costs their bytes and little more; lines that go
// give their pages back.
TEST(LineBuffer, AChangeOfManyLinesCostsTheirBytes)
{
    LineBuffer b;
    const std::size_t empty = b.memoryUsed();
    constexpr int kLines = 100'000;
    std::size_t bytes = 0;
    {
        const LineBuffer::Packing packing(b);
        for (int n = 1; n <= kLines; ++n) {
            const std::string line = NumberedLine(n, 100);
            bytes += line.size();
            b.insert(LineNo(n), line);
        }
    }
    // The bytes, the lines' entries and the page being filled; a line that
    // had a block of its own would cost some 60 bytes more.
    const std::size_t used = b.memoryUsed() - empty;
    EXPECT_LE(used, bytes + std::size_t(kLines) * 24 + (2u << 20));
    for (int n = 1; n <= kLines; n += 4999) ASSERT_EQ(b.text(LineNo(n)), NumberedLine(n, 100)) << n;

    // The first 90% of the lines go, and with them the pages they filled.
    b.erase(LineNo(1), kLines / 10 * 9);
    EXPECT_LT(b.memoryUsed() - empty, used / 5);
    EXPECT_EQ(b.text(LineNo(1)), NumberedLine(kLines / 10 * 9 + 1, 100));
    std::string why;
    EXPECT_TRUE(b.checkInvariant(&why)) << why;
}

// Lines of a change written again one by one leave dead room in their pages;
// once it outweighs the lines left, the end of the next change moves them to
// fresh pages, each with its bytes and its line-end state.
TEST(LineBuffer, PagesMostlyDeadAreCompactedKeepingTextsAndStates)
{
    LineBuffer b;
    constexpr int kLines = 40'000;
    {
        const LineBuffer::Packing packing(b);
        for (int n = 1; n <= kLines; ++n) b.insert(LineNo(n), NumberedLine(n, 1000));
    }
    for (int n = 1; n <= kLines; n += 4) b.setState(LineNo(n), static_cast<std::uint8_t>(n % 200));
    // Three lines in four written again, a change each: every page keeps a
    // quarter of its lines.
    for (int n = 1; n <= kLines; ++n) {
        if (n % 4 != 1) b.set(LineNo(n), "x" + std::to_string(n));
    }
    const std::size_t before = b.memoryUsed();
    { const LineBuffer::Packing nextChange(b); }
    EXPECT_LT(b.memoryUsed(), before - (20u << 20));
    for (int n = 1; n <= kLines; ++n) {
        if (n % 4 == 1) {
            ASSERT_EQ(b.text(LineNo(n)), NumberedLine(n, 1000)) << n;
            ASSERT_EQ(b.state(LineNo(n)), n % 200) << n;
        } else {
            ASSERT_EQ(b.text(LineNo(n)), "x" + std::to_string(n)) << n;
        }
    }
    std::string why;
    EXPECT_TRUE(b.checkInvariant(&why)) << why;
}

TEST(LineBuffer, StateStaysWithItsLineAndResetsOnChange)
{
    LineBuffer b;
    for (int i = 1; i <= 5000; ++i) b.insert(LineNo(i), std::to_string(i));
    b.setState(LineNo(3000), 7);
    b.insert(LineNo(1), "new");
    b.erase(LineNo(10), 1501);
    ASSERT_EQ(b.text(LineNo(1500)), "3000");
    EXPECT_EQ(b.state(LineNo(1500)), 7);
    EXPECT_EQ(b.state(LineNo(1)), kStateUnknown);
    b.set(LineNo(1500), "changed");
    EXPECT_EQ(b.state(LineNo(1500)), kStateUnknown);
}

// Random inserts, erases, sets and state changes, across chunk boundaries
// and with bytes that are views into the buffer itself, against a plain
// vector of strings.
// Edits of a buffer loaded in one piece, and of one loaded in pieces, whose
// chunks wait for their entries until something looks into them: the edits
// meet waiting chunks, made ones and chunks that edits made. With `packing`,
// bursts run as changes of many lines do, so that their lines are packed and
// the bytes of new lines come from packed lines too.
class RandomEdits : public testing::TestWithParam<std::tuple<bool, bool>> {};

TEST_P(RandomEdits, MatchAVectorOfStrings)
{
    const auto [inPieces, packing] = GetParam();
    std::mt19937 rng(20240611);
    const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto randomBytes = [&] {
        std::string s(static_cast<std::size_t>(below(40)), '\0');
        for (char& ch : s) {
            do ch = static_cast<char>(below(256));
            while (ch == '\r' || ch == '\n');
        }
        return s;
    };

    std::vector<std::string> model;
    std::vector<std::uint8_t> states;
    std::string file;
    for (int i = 0; i < 6000; ++i) {
        model.push_back(randomBytes());
        file += model.back();
        if (i + 1 < 6000) file += '\n';
    }
    states.assign(model.size(), kStateUnknown);
    LineBuffer b;
    b.adoptFile(Block(file), file.size(), inPieces ? SplitPlan{file.size() / 5, 3} : SplitPlan{});

    const auto checkAll = [&] {
        ASSERT_EQ(b.count(), static_cast<int>(model.size()));
        ASSERT_EQ(Lines(b), model);
        std::int64_t chars = 0;
        for (std::size_t i = 0; i <= model.size(); ++i) {
            if (i % 97 == 0 || i == model.size()) {
                ASSERT_EQ(b.charsBefore(LineNo(int(i) + 1)), chars) << i + 1;
            }
            if (i < model.size()) chars += std::int64_t(model[i].size()) + 2;
        }
        for (int n = b.count(); n >= 1; n -= 1 + below(50)) {
            ASSERT_EQ(b.text(LineNo(n)), model[std::size_t(n - 1)]) << n;
            ASSERT_EQ(b.state(LineNo(n)), states[std::size_t(n - 1)]) << n;
        }
    };

    // Bytes for a new line: fresh, another line's view, or part of one.
    const auto source = [&]() -> std::string_view {
        static std::string fresh;
        if (model.empty() || below(3) == 0) return fresh = randomBytes();
        std::string_view v = b.text(LineNo(1 + below(b.count())));
        const std::size_t from = v.empty() ? 0 : std::size_t(below(int(v.size())));
        return below(2) ? v : v.substr(from);
    };

    // Operations come in bursts at one place, so that chunks fill up and
    // split, or shrink and merge with their neighbours.
    for (int burst = 0; burst < 400; ++burst) {
        std::optional<LineBuffer::Packing> packed;
        if (packing && below(4) != 0) packed.emplace(b);
        const int op = below(100);
        const int length = 1 + below(below(4) == 0 ? 1500 : 40);
        const int at = 1 + below(b.count() + 1);
        for (int k = 0; k < length; ++k) {
            const int count = b.count();
            if (op < 45 || count < 100) {
                const int n = std::min(at + (op % 2 ? k : 0), count + 1);
                const std::string_view bytes = source();
                model.insert(model.begin() + (n - 1), std::string(bytes));
                states.insert(states.begin() + (n - 1), kStateUnknown);
                b.insert(LineNo(n), bytes);
            } else if (op < 75) {
                const int n = std::min(at, count);
                const int many = std::min(count - n + 1, below(30) == 0 ? 1 + below(2500) : 1);
                model.erase(model.begin() + (n - 1), model.begin() + (n - 1 + many));
                states.erase(states.begin() + (n - 1), states.begin() + (n - 1 + many));
                b.erase(LineNo(n), many);
            } else if (op < 92) {
                const int n = 1 + (at + k) % count;
                const std::string_view bytes = source();
                model[std::size_t(n - 1)] = std::string(bytes);
                states[std::size_t(n - 1)] = kStateUnknown;
                b.set(LineNo(n), bytes);
            } else {
                const int n = 1 + (at + k) % count;
                const auto st = static_cast<std::uint8_t>(below(256));
                states[std::size_t(n - 1)] = st;
                b.setState(LineNo(n), st);
            }
            ASSERT_EQ(b.count(), static_cast<int>(model.size()));
            if (!model.empty()) {
                const int n = 1 + below(b.count());
                ASSERT_EQ(b.text(LineNo(n)), model[std::size_t(n - 1)]) << "burst " << burst;
            }
        }
        packed.reset();
        std::string why;
        ASSERT_TRUE(b.checkInvariant(&why)) << "burst " << burst << ": " << why;
        if (burst % 20 == 19) checkAll();
    }
    checkAll();

    b.erase(LineNo(1), b.count());
    EXPECT_TRUE(b.empty());
}

INSTANTIATE_TEST_SUITE_P(LineBuffer, RandomEdits, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& p) {
                             return std::string(std::get<0>(p.param) ? "InPieces" : "InOnePiece") +
                                    (std::get<1>(p.param) ? "Packed" : "");
                         });

// Lines crowded in by inserts on both sides of a stretch that is then
// mostly erased: what is left must keep its order.
TEST(LineBuffer, EraseBetweenCrowdedStretchesKeepsOrder)
{
    std::vector<std::string> model;
    std::string file;
    for (int i = 0; i < 3072; ++i) {
        model.push_back("file " + std::to_string(i));
        file += model.back() + "\n";
    }
    model.push_back("");
    LineBuffer b;
    b.adoptFile(Block(file), file.size());
    const auto insertRun = [&](int at, int many, const std::string& tag) {
        for (int k = 0; k < many; ++k) {
            const std::string line = tag + std::to_string(k);
            model.insert(model.begin() + (at - 1 + k), line);
            b.insert(LineNo(at + k), line);
        }
    };
    insertRun(2500, 1000, "late ");
    insertRun(1, 900, "early ");
    for (int start : {1925, 1500}) {
        const int many = 900;
        model.erase(model.begin() + (start - 1), model.begin() + (start - 1 + many));
        b.erase(LineNo(start), many);
        ASSERT_EQ(Lines(b), model);
        for (int n = b.count(); n >= 1; n -= 7) ASSERT_EQ(b.text(LineNo(n)), model[std::size_t(n - 1)]);
        std::string why;
        ASSERT_TRUE(b.checkInvariant(&why)) << why;
    }
}

TEST(LineBuffer, ForEachStartsAtTheGivenLine)
{
    LineBuffer b;
    for (int i = 1; i <= 3000; ++i) b.insert(LineNo(i), std::to_string(i));
    std::vector<std::string> seen;
    b.forEach(LineNo(2999), [&](std::string_view l) { seen.emplace_back(l); });
    EXPECT_EQ(seen, (std::vector<std::string>{"2999", "3000"}));
}

// findUpward gives the nearest matching line at or above its start, across
// chunks and batches, and line 0 when none matches.
TEST(LineBuffer, FindUpwardTakesTheNearestMatchAbove)
{
    LineBuffer b;
    for (int i = 1; i <= 5000; ++i) b.insert(LineNo(i), i % 1000 == 7 ? "x" : "");
    const auto marked = [](std::string_view l) { return !l.empty(); };
    const struct {
        int from;
        int found;
    } cases[] = {{5000, 4007}, {4007, 4007}, {4006, 3007}, {1006, 7}, {7, 7}, {6, 0}, {0, 0}, {9999, 4007}};
    for (const auto& c : cases) EXPECT_EQ(b.findUpward(LineNo(c.from), marked).v, c.found) << c.from;
    EXPECT_EQ(LineBuffer().findUpward(LineNo(1), marked).v, 0);
}

} // namespace

namespace {

// What a load made of the block: every line's bytes and where they lie in
// the block, its state, and the buffer's own counts.
struct Loaded {
    LineBreakStyle style;
    std::vector<std::string> lines;
    std::vector<std::ptrdiff_t> offsets;
    std::int64_t chars;
    bool operator==(const Loaded&) const = default;
};

Loaded Load(std::string_view bytes, SplitPlan plan)
{
    LineBuffer b;
    Loaded l;
    l.style = b.adoptFile(Block(bytes), bytes.size(), plan);
    l.lines = Lines(b);
    for (int n = 1; n <= b.count(); ++n) {
        l.offsets.push_back(b.text(LineNo(n)).data() - b.fileBlock().data());
        EXPECT_EQ(b.state(LineNo(n)), kStateUnknown);
    }
    l.chars = b.charsBefore(LineNo(b.count() + 1));
    std::string why;
    EXPECT_TRUE(b.checkInvariant(&why)) << why;
    return l;
}

constexpr SplitPlan kOnePiece{std::size_t(-1), 1};

// Pieces of every size from one byte on put a piece boundary at every line
// start, between the two bytes of CR LF and LF CR and next to lone ones; the
// pieces scanned side by side must give what one scan from the start gives.
TEST(LineBufferSplit, PiecesGiveWhatOneScanGives)
{
    std::mt19937 rng(4242);
    const std::string_view kinds[] = {"a", "bc", "\r", "\n", "\r\n", "\n\r", "\r\r\n", "\n\n", std::string_view("\0", 1)};
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        const int parts = static_cast<int>(rng() % 40);
        for (int i = 0; i < parts; ++i) bytes += kinds[rng() % std::size(kinds)];
        const Loaded whole = Load(bytes, kOnePiece);
        for (std::size_t piece = 1; piece <= std::min<std::size_t>(bytes.size(), 9); ++piece) {
            for (unsigned threads : {1u, 4u}) {
                ASSERT_EQ(Load(bytes, SplitPlan{piece, threads}), whole)
                    << testing::PrintToString(bytes) << " in pieces of " << piece << " on " << threads;
            }
        }
    }
}

// Blocks of line feeds alone, which the scan searches many bytes at a time:
// lines of every length around those steps, runs of empty lines, a last line
// with and without its break, and pieces starting anywhere; the lines are
// those the bytes hold, split one byte at a time here.
TEST(LineBufferSplit, LineFeedsAloneGiveTheLinesTheBytesHold)
{
    std::mt19937 rng(1616);
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int lines = 1 + int(rng() % 12);
        for (int i = 0; i < lines; ++i) {
            const int length = rng() % 4 == 0 ? 0 : int(rng() % 40);
            for (int k = 0; k < length; ++k) bytes += char('a' + (i + k) % 26);
            if (i + 1 < lines || rng() % 2) bytes += '\n';
        }
        std::vector<std::string> expected(1);
        for (const char c : bytes) {
            if (c == '\n') expected.emplace_back();
            else expected.back() += c;
        }
        if (bytes.empty()) expected.clear();
        for (const SplitPlan plan : {kOnePiece, SplitPlan{1 + rng() % 20, 3}}) {
            const Loaded l = Load(bytes, plan);
            ASSERT_EQ(l.lines, expected) << testing::PrintToString(bytes) << " in pieces of " << plan.pieceBytes;
            ASSERT_EQ(l.style, bytes.find('\n') == std::string::npos ? LineBreakStyle::CrLf : LineBreakStyle::Lf);
        }
    }
}

// The breaks a read counts in stretches starting at `starts` (0 first).
BlockBreaks Tallies(std::string_view bytes, const std::vector<std::size_t>& starts)
{
    BlockBreaks counted;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        counted.stretches.push_back({starts[i], CountBreaks(bytes.data() + starts[i], end - starts[i])});
    }
    return counted;
}

Loaded LoadCounted(std::string_view bytes, const BlockBreaks& counted, SplitPlan plan)
{
    LineBuffer b;
    Loaded l;
    l.style = b.adoptFile(Block(bytes), bytes.size(), counted, plan);
    l.lines = Lines(b);
    for (int n = 1; n <= b.count(); ++n) l.offsets.push_back(b.text(LineNo(n)).data() - b.fileBlock().data());
    l.chars = b.charsBefore(LineNo(b.count() + 1));
    std::string why;
    EXPECT_TRUE(b.checkInvariant(&why)) << why;
    return l;
}

// A run of lines that lie one after another in the block: from a buffer
// whose chunks still wait for their entries, the same as from one loaded
// line by line, whatever the start and the most lines asked for, also across
// a line that an edit took out of the block.
TEST(LineBufferSplit, FileRunsOverWaitingChunksAreTheLoadedOnes)
{
    std::mt19937 rng(8086);
    const std::string_view kinds[] = {"ab", "c", "\r", "\n", "\r\n", "\n\r", "\r\r\n", "\n\n"};
    for (int round = 0; round < 6; ++round) {
        std::string bytes;
        while (bytes.size() < 30000) bytes += kinds[rng() % std::size(kinds)];
        if (round % 2) bytes += "\n"; // an empty line after a final break
        const bool edit = round >= 4;
        // A buffer whose chunks all wait, each time: a run that looks into a
        // chunk makes its entries.
        const auto loadWaiting = [&](LineBuffer& b) {
            b.adoptFile(Block(bytes), bytes.size(), SplitPlan{bytes.size() / 4, 3});
            if (edit) b.set(LineNo(b.count() / 2), "edited");
        };
        LineBuffer made;
        made.adoptFile(Block(bytes), bytes.size(), kOnePiece);
        if (edit) made.set(LineNo(made.count() / 2), "edited");
        const auto run = [](const LineBuffer& b, int n, int max) {
            int lines = -1;
            const std::string_view r = b.fileRun(LineNo(n), max, lines);
            return std::make_tuple(r.empty() ? -1 : r.data() - b.fileBlock().data(), r.size(), lines);
        };
        // Starts all over, and around every 1024th line, where a load cuts
        // its chunks, with runs that end at a chunk's end or just past it;
        // the longest first, since a shorter one may make a chunk's entries.
        std::vector<int> starts;
        for (int n = 1; n <= made.count(); n += 1 + int(rng() % 700)) starts.push_back(n);
        for (int n = 1; n <= made.count(); n += 1024) {
            for (const int d : {-1, 0, 1})
                if (n + d >= 1 && n + d <= made.count()) starts.push_back(n + d);
        }
        starts.push_back(made.count());
        for (const int n : starts) {
            LineBuffer waiting;
            loadWaiting(waiting);
            for (const int max : {INT_MAX, 4000, 2048, 1500, 1025, 1024, 1023, 5, 1}) {
                ASSERT_EQ(run(waiting, n, max), run(made, n, max)) << "round " << round << " line " << n << " most " << max;
            }
            std::string why;
            ASSERT_TRUE(waiting.checkInvariant(&why)) << why;
        }
        LineBuffer waiting;
        loadWaiting(waiting);
        EXPECT_EQ(Lines(waiting), Lines(made));
    }
}

// The count of a read's stretch against a byte-by-byte count: blocks long
// enough for the lanes to be summed more than once, from every start
// offset, so that a CR LF falls on every lane edge and block edge.
TEST(LineBufferSplit, CountBreaksCountsEveryBreakOnce)
{
    const auto byteByByte = [](const char* p, std::size_t n) {
        std::uint64_t breaks = 0;
        for (std::size_t i = 0; i < n; ++i) breaks += p[i] == '\r' || (p[i] == '\n' && (i == 0 || p[i - 1] != '\r'));
        return breaks;
    };
    std::mt19937 rng(5150);
    const char kinds[] = {'a', '\r', '\n', 'b', '\r', '\n', '\x8d', '\x8a'};
    for (const std::size_t size : {std::size_t(16), std::size_t(17), std::size_t(33), std::size_t(4096),
                                   std::size_t(4097), std::size_t(16 * 255 + 1), std::size_t(50000)}) {
        std::string bytes(size, 'x');
        for (char& c : bytes) c = kinds[rng() % std::size(kinds)];
        for (std::size_t from = 0; from < 18; ++from) {
            const std::size_t n = size - std::min(size, from);
            ASSERT_EQ(CountBreaks(bytes.data() + from, n), byteByByte(bytes.data() + from, n))
                << "size " << size << " from " << from;
        }
    }
    // Every byte a break: each lane reaches its most before the lanes are summed.
    const std::string lfs(16 * 255 * 3 + 5, '\n');
    EXPECT_EQ(CountBreaks(lfs.data(), lfs.size()), lfs.size());
    const std::string crs(16 * 255 * 3 + 5, '\r');
    EXPECT_EQ(CountBreaks(crs.data(), crs.size()), crs.size());
}

// The breaks counted by the read, stretch by stretch, give the pieces their
// line numbers: stretches that start on a CR, on an LF, between the two
// bytes of a CR LF, on an empty line, in a block without any break, give
// what one scan gives, whatever the pieces.
TEST(LineBufferSplit, BreaksCountedByTheReadGiveWhatOneScanGives)
{
    struct Case {
        std::string_view bytes;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {"ab\r\ncd\r\nef", {0, 3}},       // between CR and LF
        {"ab\r\ncd\r\nef", {0, 2, 4}},    // on the CR, after the LF
        {"ab\ncd\nef\n", {0, 2, 5, 8}},   // on LFs
        {"ab\rcd\r\r\nef", {0, 2, 6, 7}}, // lone CRs, a CR then CR LF split
        {"\n\n\n\r\n\r\n", {0, 1, 2, 4, 5}}, // empty lines only
        {"\n\r\n\r", {0, 1, 2, 3}},       // LF CR and CR LF around every boundary
        {"no break at all here", {0, 5, 11}},
        {"ends on CR\r", {0, 10}},
        {"x\r\n\r\n\r\n\r\ny", {0, 2, 4, 6, 8}},
    };
    for (const Case& c : cases) {
        const Loaded whole = Load(c.bytes, kOnePiece);
        const BlockBreaks counted = Tallies(c.bytes, c.starts);
        for (std::size_t piece = 1; piece <= c.bytes.size(); ++piece) {
            ASSERT_EQ(LoadCounted(c.bytes, counted, SplitPlan{piece, 3}), whole)
                << testing::PrintToString(std::string(c.bytes)) << " in pieces of " << piece;
        }
    }
    // Random blocks in stretches of many lengths.
    std::mt19937 rng(977);
    const std::string_view kinds[] = {"a", "bc", "\r", "\n", "\r\n", "\n\r", "\r\r\n", "\n\n"};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int parts = 1 + static_cast<int>(rng() % 120);
        for (int i = 0; i < parts; ++i) bytes += kinds[rng() % std::size(kinds)];
        const Loaded whole = Load(bytes, kOnePiece);
        // Every line but the last ends in a break.
        ASSERT_EQ(CountBreaks(bytes.data(), bytes.size()) + 1, whole.lines.size()) << testing::PrintToString(bytes);
        // Short stretches, and long ones that are counted sixteen bytes at a time.
        for (std::size_t step : {std::size_t(1), std::size_t(3), std::size_t(37), bytes.size()}) {
            std::vector<std::size_t> starts;
            for (std::size_t at = 0; at < bytes.size(); at += step) starts.push_back(at);
            const BlockBreaks counted = Tallies(bytes, starts);
            for (std::size_t piece = 1; piece <= std::min<std::size_t>(bytes.size(), 7); ++piece) {
                ASSERT_EQ(LoadCounted(bytes, counted, SplitPlan{piece, 4}), whole)
                    << testing::PrintToString(bytes) << " stretches of " << step << ", pieces of " << piece;
            }
        }
    }
}

// Counts that do not describe the block (too many breaks, too few, stretches
// out of order or past its end) leave the lines exactly as one scan finds them.
TEST(LineBufferSplit, CountsThatDoNotFitTheBlockChangeNothing)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    const Loaded whole = Load(bytes, kOnePiece);
    const std::vector<std::size_t> starts{0, 5000, 12000, 20000};
    for (int fault = 0; fault < 5; ++fault) {
        BlockBreaks counted = Tallies(bytes, starts);
        if (fault == 0) counted.stretches[1].breaks += 1;
        if (fault == 1) counted.stretches[2].breaks -= 1;
        if (fault == 2) counted.stretches[0].breaks += 100000;
        if (fault == 3) std::swap(counted.stretches[1], counted.stretches[2]);
        if (fault == 4) counted.stretches.push_back({bytes.size() + 10, 1});
        for (std::size_t piece : {std::size_t(3000), std::size_t(9000)}) {
            EXPECT_EQ(LoadCounted(bytes, counted, SplitPlan{piece, 3}), whole) << fault << " " << piece;
        }
    }
}

// Chunks that lie wholly in a piece and chunks that pieces share, lines too
// long for an entry in both, and the empty line after a final break.
TEST(LineBufferSplit, PiecesKeepChunksAndLongLinesAsOneScanDoes)
{
    std::string bytes;
    for (int i = 0; i < 9000; ++i) {
        bytes += i % 1500 == 700 ? std::string(600000, 'L') : "line " + std::to_string(i);
        bytes += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    const Loaded whole = Load(bytes, kOnePiece);
    ASSERT_EQ(whole.lines.size(), 9001u);
    for (std::size_t piece : {std::size_t(4000), bytes.size() / 7, bytes.size() / 2, bytes.size() - 3}) {
        EXPECT_EQ(Load(bytes, SplitPlan{piece, 3}), whole) << piece;
    }
    // The plan a load makes itself, for a block big enough to be split.
    EXPECT_EQ(Load(bytes, SplitPlan{}), whole);
}

} // namespace

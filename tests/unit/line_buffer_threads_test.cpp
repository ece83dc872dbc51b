// Several threads reading one line buffer at once, while nothing changes it:
// each read gives what it gives on one thread. The buffers are loaded in
// pieces, so that their chunks wait for their entries and the threads' first
// reads of a chunk come together on it. The thread sanitizer's build of these
// tests (core-thread-tests) also sees any read that writes what another
// thread reads.
#include "core/line_buffer.h"
#include "language/syntax_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace scrivelle;

namespace {

constexpr unsigned kReaders = 6;

std::string Script(int lines)
{
    std::string s;
    std::uint32_t r = 12345;
    for (int i = 0; i < lines; ++i) {
        r = r * 1103515245u + 12345u;
        s += "x" + std::to_string(i) + std::string((r >> 16) % 24, ' ') + "= " + std::to_string(r % 977) + ";";
        s += (r >> 8) % 5 == 0 ? "\r\n" : "\n";
    }
    return s;
}

// A buffer of `bytes` whose chunks all wait for their entries, but for those
// of a line too long for an entry and of the lines `edit` changes.
template <class Edit> void Load(LineBuffer& b, const std::string& bytes, Edit&& edit)
{
    std::unique_ptr<char[]> block(new char[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    b.adoptFile(std::move(block), bytes.size(), SplitPlan{bytes.size() / 5, 3});
    edit(b);
}

// Starts `readers` threads at the same moment, each running read(k).
template <class Read> void AllAtOnce(unsigned readers, Read&& read)
{
    std::atomic<unsigned> ready{0};
    std::vector<std::thread> threads;
    for (unsigned k = 0; k < readers; ++k) {
        threads.emplace_back([&, k] {
            ready.fetch_add(1);
            while (ready.load() < readers) std::this_thread::yield();
            read(k);
        });
    }
    for (std::thread& t : threads) t.join();
}

struct Line {
    std::string text;
    std::int64_t charsBefore;
    std::uint8_t state;
    bool operator==(const Line&) const = default;
};

// Every line, its characters before and its state, and each line's file
// run of at most 3000 lines, read on one thread.
struct Reading {
    std::vector<Line> lines;
    std::vector<std::tuple<std::ptrdiff_t, std::size_t, int>> runs;
};

std::tuple<std::ptrdiff_t, std::size_t, int> FileRun(const LineBuffer& b, LineNo n)
{
    int lines = 0;
    const std::string_view r = b.fileRun(n, 3000, lines);
    return {r.empty() ? -1 : r.data() - b.fileBlock().data(), r.size(), lines};
}

Reading ReadAlone(const LineBuffer& b)
{
    Reading r;
    for (LineNo n(1); n <= b.last(); n = n + 1) {
        r.lines.push_back({std::string(b.text(n)), b.charsBefore(n), b.state(n)});
        r.runs.push_back(FileRun(b, n));
    }
    return r;
}

} // namespace

// Each thread reads the whole buffer its own way: line after line down and
// up through a cursor of its own, in batches, by single lookups without a
// cursor hopping about, by character index, by file runs. All start at
// once on a buffer whose chunks wait, and every read must agree with the
// same read of a twin buffer on one thread.
TEST(LineBufferThreads, ReadersOfOneBufferSeeWhatOneReaderSees)
{
    std::string bytes = Script(60000);
    bytes.insert(bytes.size() / 3, std::string(600000, 'l')); // too long for an entry
    const auto edit = [](LineBuffer& b) {
        b.set(LineNo(5000), "edited");
        b.insert(LineNo(20000), "put in");
        b.erase(LineNo(41000), 3);
        b.setState(LineNo(30000), 7);
    };
    LineBuffer twin;
    Load(twin, bytes, edit);
    const Reading expected = ReadAlone(twin);
    const int count = int(expected.lines.size());

    for (int round = 0; round < 3; ++round) {
        LineBuffer shared;
        Load(shared, bytes, edit);
        std::vector<int> wrong(kReaders, 0);
        AllAtOnce(kReaders, [&](unsigned k) {
            const auto check = [&](int n, std::string_view text) {
                wrong[k] += text != expected.lines[std::size_t(n - 1)].text;
            };
            LineCursor at;
            switch ((k + unsigned(round)) % 6) {
            case 0:
                for (int n = 1; n <= count; ++n) {
                    check(n, shared.text(LineNo(n), at));
                    wrong[k] += shared.state(LineNo(n), at) != expected.lines[std::size_t(n - 1)].state;
                }
                break;
            case 1:
                for (int n = count; n >= 1; --n) check(n, shared.text(LineNo(n), at));
                break;
            case 2: {
                std::string_view batch[300];
                for (int n = 1; n <= count;) {
                    const int got = shared.views(LineNo(n), batch, 300, at);
                    for (int i = 0; i < got; ++i) check(n + i, batch[i]);
                    wrong[k] += got <= 0;
                    n += got > 0 ? got : 1;
                }
                break;
            }
            case 3:
                for (int i = 0, n = 1; i < count; ++i, n = 1 + int((std::int64_t(n) * 7919 + 13) % count)) {
                    check(n, shared.text(LineNo(n)));
                }
                break;
            case 4:
                for (int n = count; n >= 1; n -= 7) {
                    const std::int64_t before = expected.lines[std::size_t(n - 1)].charsBefore;
                    wrong[k] += shared.charsBefore(LineNo(n), at) != before;
                    wrong[k] += shared.lineAtChar(before, at) != LineNo(n);
                }
                break;
            case 5:
                for (int n = 1; n <= count; n += 997) wrong[k] += FileRun(shared, LineNo(n)) != expected.runs[std::size_t(n - 1)];
                break;
            }
        });
        for (unsigned k = 0; k < kReaders; ++k) EXPECT_EQ(wrong[k], 0) << "round " << round << ", reader " << k;
        // The reads left the buffer as one reader leaves it.
        std::string why;
        EXPECT_TRUE(shared.checkInvariant(&why)) << why;
        EXPECT_EQ(shared.count(), count);
    }
}

// The syntax check's threads read the one buffer side by side, from its
// load on: they find what one thread finds.
TEST(LineBufferThreads, TheSyntaxCheckOnThreadsOverAFreshLoad)
{
    std::string bytes;
    for (int i = 0; i < 40000; ++i) bytes += i % 97 == 5 ? "if (a) {\n" : i % 97 == 50 ? "}\n" : "b = c + 1;\n";
    bytes += "d = (e;\n";
    const auto none = [](LineBuffer&) {};
    LineBuffer alone;
    Load(alone, bytes, none);
    const std::vector<gml::SyntaxError> expected = gml::CheckSyntax(alone, 1);
    ASSERT_EQ(expected.size(), 1u);
    for (int round = 0; round < 3; ++round) {
        LineBuffer shared;
        Load(shared, bytes, none);
        const std::vector<gml::SyntaxError> found = gml::CheckSyntax(shared, 6, 1);
        EXPECT_TRUE(found == expected) << "round " << round;
    }
}

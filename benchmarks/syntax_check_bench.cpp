// The syntax check of a 100 MB script of valid GML:
// - it takes at most twice as long as the highlighter's line-end-state pass
//   over the same text from nothing (both measured here, alternately, in the
//   same run); the check runs in pieces on up to 8 threads (the counters say
//   how many pieces' guesses held), the states pass on one;
// - the memory it takes beyond the script stays under 64 MiB, on that
//   script and on 100 MB of ever deeper parentheses (its worst case).
#include "figures.h"
#include "valid_gml.h"

#include "core/document.h"
#include "core/highlight_line_states.h"
#include "language/syntax_check.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kSize = 100'000'000;

LineBuffer LinesOf(const std::string& text)
{
    std::unique_ptr<char[]> block(new char[text.size()]);
    std::memcpy(block.get(), text.data(), text.size());
    LineBuffer lines;
    lines.adoptFile(std::move(block), text.size());
    return lines;
}

Document& ValidDocument()
{
    static Document doc = [] {
        Document d;
        d.load(LinesOf(bench::ValidGml(kSize)), LineBreakStyle::Lf);
        return d;
    }();
    return doc;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::size_t HeapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

void CheckVersusLineStates(benchmark::State& state)
{
    Document& doc = ValidDocument();
    const LineBuffer& lines = doc.lines();
    std::vector<double> check, states;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        gml::PieceCounts counts;
        const std::vector<gml::SyntaxError> errors = gml::CheckSyntax(lines, 0, 4 << 20, &counts);
        const auto t1 = Clock::now();
        state.counters["confirmed"] = counts.confirmed;
        state.counters["redone"] = counts.redone;
        if (!errors.empty()) {
            state.SkipWithError(("the valid script has an error: " + errors[0].message).c_str());
            return;
        }
        for (int n = 1; n <= lines.count(); ++n) doc.setLineState(LineNo(n), kStateUnknown);
        LineStates lineStates(doc);
        const auto t2 = Clock::now();
        lineStates.ensure(lines.last());
        const auto t3 = Clock::now();
        check.push_back(std::chrono::duration<double>(t1 - t0).count());
        states.push_back(std::chrono::duration<double>(t3 - t2).count());
        state.SetIterationTime(check.back());
    }
    state.counters["check"] = Median(check);
    state.counters["states"] = Median(states);
    state.counters["MB_per_s"] = static_cast<double>(kSize) / Median(check) / 1e6;
}

// The heap's peak growth while the whole check runs (on its threads),
// sampled every 100 microseconds from a thread of its own.
double CheckMemory(const LineBuffer& lines)
{
    const std::size_t before = HeapInUse();
    std::atomic<std::size_t> peak{before};
    std::atomic<bool> running{true};
    std::thread sampler([&] {
        while (running) {
            const std::size_t now = HeapInUse();
            if (now > peak) peak = now;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    const std::vector<gml::SyntaxError> errors = gml::CheckSyntax(lines);
    running = false;
    sampler.join();
    benchmark::DoNotOptimize(errors.data());
    return static_cast<double>(std::max<std::size_t>(peak, HeapInUse()) - before);
}

void Memory(benchmark::State& state)
{
    static const LineBuffer deep = [] {
        std::string text;
        text.reserve(kSize + 64);
        while (text.size() < kSize) text += "a = ((((((((((((((((((((((((\n";
        return LinesOf(text);
    }();
    double valid = 0, nested = 0;
    for (auto _ : state) {
        valid = CheckMemory(ValidDocument().lines());
        nested = CheckMemory(deep);
    }
    state.counters["valid"] = valid;
    state.counters["nested"] = nested;
}

[[maybe_unused]] const int kRegistered = [] {
    benchmark::RegisterBenchmark("SyntaxCheck/VersusLineStates", CheckVersusLineStates)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("SyntaxCheck/Memory", Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
    bench::AddFigure({"Syntax check of 100 MB vs its line-end states", {"SyntaxCheck/VersusLineStates", "check"},
                      {"SyntaxCheck/VersusLineStates", "states"}, 2.0, "ms"});
    bench::AddFigure({"Syntax check memory beyond the script", {"SyntaxCheck/Memory", "valid"}, {}, 67.1, "MB"});
    bench::AddFigure({"  ... on 100 MB of nesting (< 64 MiB)", {"SyntaxCheck/Memory", "nested"}, {}, 67.1, "MB"});
    return 0;
}();

} // namespace

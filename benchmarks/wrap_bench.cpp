// The "Applies to" wrap on the 100 MB script: two insertions where they go
// and a caret move, which must take less than 1 ms with the caret on line 1,
// in the middle and at the end, the view following it. Each wrap is timed
// alone and taken back untimed with one Undo. And the heap's peak growth
// while a wrap runs, held to one and a half times the script plus 64 MiB:
// sampled on a thread of its own all the while, which would see a copy of
// the whole text, the time such a copy takes.
#include "bench_script.h"
#include "figures.h"

#include "commands/applies_to.h"
#include "core/commands.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

constexpr double kLimitMs = 1;

enum class Where { First, Middle, Last };
const char* const kWhereNames[] = {"line1", "middle", "end"};

EditorState& editor()
{
    static EditorState s = [] {
        EditorState e;
        LoadScriptFile(e, bench::ScriptPath());
        e.doc.takeChangedFrom();
        return e;
    }();
    return s;
}

Pos caretFor(Where w)
{
    const int count = editor().lines().count();
    switch (w) {
    case Where::First: return Pos(LineNo(1), ColNo(3));
    case Where::Middle: return Pos(LineNo(count / 2), ColNo(3));
    case Where::Last: break;
    }
    return Pos(LineNo(count), ColNo(3));
}

AppliesToBar Self()
{
    AppliesToBar bar;
    bar.selfChecked = true;
    return bar;
}

// Puts the caret where the wrap starts from, with the view showing it.
void Place(EditorState& s, Pos caret)
{
    SetCaret(s, caret);
    s.topLine = LineNo(std::max(1, caret.line.v - 5));
}

void Wrap(benchmark::State& state, Where w)
{
    EditorState& s = editor();
    const Pos caret = caretFor(w);
    const AppliesToBar bar = Self();
    for (auto _ : state) {
        Place(s, caret);
        const auto t0 = Clock::now();
        WrapScript(s, bar);
        benchmark::DoNotOptimize(s.caret);
        const auto t1 = Clock::now();
        Undo(s);
        s.doc.takeChangedFrom();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

std::size_t heapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The most the heap held while `work` ran, as far as a thread sampling it
// meanwhile saw, and at the end.
template <class Work> std::size_t PeakHeapDuring(Work work)
{
    std::atomic<bool> done{false};
    std::atomic<std::size_t> peak{heapInUse()};
    std::thread sampler([&] {
        while (!done.load(std::memory_order_relaxed)) {
            const std::size_t h = heapInUse();
            std::size_t p = peak.load();
            while (h > p && !peak.compare_exchange_weak(p, h)) {
            }
        }
    });
    work();
    done = true;
    sampler.join();
    return std::max(peak.load(), heapInUse());
}

void WrapMemory(benchmark::State& state)
{
    EditorState& s = editor();
    const AppliesToBar bar = Self();
    std::size_t growth = 0;
    for (auto _ : state) {
        Place(s, caretFor(Where::Middle));
        const std::size_t before = heapInUse();
        const std::size_t peak = PeakHeapDuring([&] { WrapScript(s, bar); });
        growth = std::max(growth, peak > before ? peak - before : 0);
        Undo(s);
        s.doc.takeChangedFrom();
    }
    state.counters["peak"] = static_cast<double>(growth);
    state.counters["limit"] = 1.5 * static_cast<double>(bench::ScriptSize()) + 64.0 * 1024 * 1024;
}

[[maybe_unused]] const int kRegistered = [] {
    for (Where w : {Where::First, Where::Middle, Where::Last}) {
        const std::string name = std::string("Wrap/") + kWhereNames[int(w)];
        benchmark::RegisterBenchmark(name.c_str(), Wrap, w)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.2);
        bench::AddFigure({std::string("Applies-to wrap, 100 MB, caret @ ") + kWhereNames[int(w)], {name}, {},
                          kLimitMs, "ms"});
    }
    benchmark::RegisterBenchmark("WrapMemory", WrapMemory)->Iterations(20)->Unit(benchmark::kMicrosecond);
    bench::AddFigure({"Applies-to wrap, peak heap growth, 100 MB", {"WrapMemory", "peak"}, {"WrapMemory", "limit"},
                      1.0, "MB"});
    return 0;
}();

} // namespace

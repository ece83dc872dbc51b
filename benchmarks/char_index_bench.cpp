// Character indexes on the loaded 100 MB script, at the end of the text,
// right after an edit on line 1: SelectionStart() with the caret on the last
// line, and SelectionStart(index) moving the caret there. The edit, untimed,
// changes the first chunk's lines and characters, which every lookup behind
// it must take into account. Each must take less than 5 microseconds.
#include "bench_script.h"
#include "figures.h"

#include "core/commands.h"
#include "../tests/unit/raw_lines.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

constexpr double kLimitUs = 5;

EditorState& editor()
{
    static EditorState s = [] {
        EditorState e;
        LoadScriptFile(e, bench::ScriptPath());
        return e;
    }();
    return s;
}

// Line 1 typed on, and a line put in after it or taken out again, in turn.
void editLine1(EditorState& s, int round)
{
    RawLines::setLine(s.doc, LineNo(1), round % 2 ? "var x = 1;" : "var x = 10;");
    if (round % 2) RawLines::insertLine(s.doc, LineNo(2), "");
    else RawLines::eraseLines(s.doc, LineNo(2));
}

template <class Timed> void measure(benchmark::State& state, Timed timed)
{
    EditorState& s = editor();
    int round = 0;
    for (auto _ : state) {
        editLine1(s, ++round);
        const auto t0 = Clock::now();
        timed(s);
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (round % 2) editLine1(s, ++round);
}

void ReadAtEnd(benchmark::State& state)
{
    measure(state, [](EditorState& s) {
        s.caret = s.anchor = Pos(s.lines().last() - 1, ColNo(3));
        benchmark::DoNotOptimize(SelectionStart(s));
    });
}
BENCHMARK(ReadAtEnd)->Name("CharIndex/Read/end")->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);

void MoveToEnd(benchmark::State& state)
{
    measure(state, [](EditorState& s) {
        const std::int64_t end = s.lines().charsBefore(s.lines().last() + 1);
        SetSelectionStart(s, CharIndex(end - 5));
        benchmark::DoNotOptimize(s.caret);
    });
}
BENCHMARK(MoveToEnd)->Name("CharIndex/Move/end")->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);

[[maybe_unused]] const int kFigures = [] {
    bench::AddFigure({"SelectionStart() at end, after edit on line 1", {"CharIndex/Read/end"}, {}, kLimitUs, "us"});
    bench::AddFigure({"SelectionStart(index) to end, after edit", {"CharIndex/Move/end"}, {}, kLimitUs, "us"});
    return 0;
}();

} // namespace

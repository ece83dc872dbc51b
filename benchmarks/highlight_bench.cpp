// The highlighter's line-end states on the 100 MB script:
// - typing the "*" of "/*" at the start of line 1 turns all 3.3 million lines
//   below into comment; the keystroke, with the states and tokens of the
//   lines on screen, must be done within one frame (16 ms). The rest of the
//   script follows in idle time; how long that takes is shown beside it.
// - computing the states of the whole script from nothing (what a load needs
//   in the end) must run at 300 MB/s or more: the figure is the time per
//   300 MB, held under one second.
// - a keystroke inside a block comment in the middle of the script, with the
//   view redrawn, must stay under 1 ms like any other keystroke.
#include "bench_script.h"
#include "figures.h"

#include "core/commands.h"
#include "core/highlight_line_states.h"
#include "core/highlighter.h"
#include "core/script_file.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

const Highlighter& highlighter()
{
    static const Highlighter h;
    return h;
}

// The loaded script with every state computed, as after a load and enough
// idle time.
struct Editor {
    EditorState s;
    LineStates states{s.doc};
    Editor()
    {
        LoadScriptFile(s, bench::ScriptPath());
        s.doc.takeChangedFrom();
        states.edited(LineNo(1));
        settle();
    }
    void settle()
    {
        states.sync(s);
        while (states.work(1 << 20)) {
        }
    }
    // What a repaint needs: the states and tokens of the lines on screen.
    void drawView()
    {
        const int last = std::min(s.lines().count(), s.topLine.v + s.visibleLines - 1);
        states.ensure(LineNo(last));
        for (int n = s.topLine.v; n <= last; ++n) {
            highlighter().tokenize(s.lines().text(LineNo(n)), states.startState(LineNo(n)), tokens);
            benchmark::DoNotOptimize(tokens.data());
        }
    }
    // Takes back the typing until line 1 reads `line1` again.
    void undoTo(const std::string& line1)
    {
        while (s.lines().text(LineNo(1)) != line1 && !s.doc.undoList().empty()) Undo(s);
        settle();
    }
    std::vector<Token> tokens;
};

Editor& editor()
{
    static Editor e;
    return e;
}

void CommentOpenOnLine1(benchmark::State& state)
{
    Editor& e = editor();
    const std::string line1(e.s.lines().text(LineNo(1)));
    double catchUp = 0;
    for (auto _ : state) {
        e.s.caret = e.s.anchor = Pos(LineNo(1), ColNo(1));
        e.s.topLine = LineNo(1);
        TypeChar(e.s, '/');
        e.settle();

        const auto t0 = Clock::now();
        TypeChar(e.s, '*');
        e.states.sync(e.s);
        e.drawView();
        const auto t1 = Clock::now();
        while (e.states.work(1 << 20)) {
        }
        const auto t2 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        catchUp += Seconds(t1, t2);
        if (e.states.endState(e.s.lines().last()) != LineState::BlockComment) state.SkipWithError("not a comment");
        e.undoTo(line1);
    }
    state.counters["idle_catch_up_s"] = catchUp / static_cast<double>(state.iterations());
}

void KeystrokeInsideComment(benchmark::State& state)
{
    Editor& e = editor();
    const std::string line1(e.s.lines().text(LineNo(1)));
    e.s.caret = e.s.anchor = Pos(LineNo(1), ColNo(1));
    TypeChar(e.s, '/');
    TypeChar(e.s, '*');
    e.settle();
    const std::string commented(e.s.lines().text(LineNo(1)));
    const LineNo middle(e.s.lines().count() / 2);
    for (auto _ : state) {
        e.s.caret = e.s.anchor = Pos(middle, ColNo(6));
        e.s.topLine = middle - 20;
        const auto t0 = Clock::now();
        TypeChar(e.s, 'x');
        e.states.sync(e.s);
        e.drawView();
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        if (e.states.startState(middle) != LineState::BlockComment) state.SkipWithError("not a comment");
        e.undoTo(commented);
    }
    e.undoTo(line1);
}

// All states from nothing: every line scanned, every state stored.
void WholeScriptStates(benchmark::State& state)
{
    static Document doc = [] {
        Document d;
        LoadedScript script = ReadScriptFile(bench::ScriptPath());
        d.load(std::move(script.lines), script.style);
        return d;
    }();
    const LineBuffer& lines = doc.lines();
    double seconds = 0;
    for (auto _ : state) {
        for (int n = 1; n <= lines.count(); ++n) doc.setLineState(LineNo(n), kStateUnknown);
        LineStates states(doc);
        const auto t0 = Clock::now();
        states.ensure(lines.last());
        const auto t1 = Clock::now();
        state.SetIterationTime(Seconds(t0, t1));
        seconds += Seconds(t0, t1);
    }
    const double bytesPerSecond = static_cast<double>(bench::ScriptSize()) * static_cast<double>(state.iterations()) / seconds;
    state.counters["MB_per_s"] = bytesPerSecond / 1e6;
    state.counters["s_per_300MB"] = 300e6 / bytesPerSecond;
}

[[maybe_unused]] const int kRegistered = [] {
    benchmark::RegisterBenchmark("Highlight/CommentOpenOnLine1", CommentOpenOnLine1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("Highlight/KeystrokeInsideComment", KeystrokeInsideComment)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(50);
    benchmark::RegisterBenchmark("Highlight/WholeScriptStates", WholeScriptStates)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    bench::AddFigure({"Type \"/*\" on line 1, view drawn", {"Highlight/CommentOpenOnLine1"}, {}, 16, "ms"});
    bench::AddFigure({"  ... rest of the script in idle time", {"Highlight/CommentOpenOnLine1", "idle_catch_up_s"},
                      {}, 0, "ms"});
    bench::AddFigure({"Keystroke inside a block comment, view drawn", {"Highlight/KeystrokeInsideComment"}, {}, 1000,
                      "us"});
    bench::AddFigure({"States of the whole script, per 300 MB", {"Highlight/WholeScriptStates", "s_per_300MB"}, {},
                      1000, "ms"});
    return 0;
}();

} // namespace

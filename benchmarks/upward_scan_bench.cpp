// The keys whose rule looks at the lines above the caret, at their worst:
// nothing above stops the walk, so it goes to line 1. Each takes time in
// proportion to the lines walked, nothing more: the figure is the time per
// line walked on a script of 8 million equally indented lines (about
// 100 MB), held to a few tens of nanoseconds, beside the whole key.
//   Backspace at the end of an indent: looks for a line with less indent.
//   Backspace on an empty line beyond column 1: looks for a line with less
//   indent than the caret's column.
//   Enter on an empty line: looks for the nearest line with text.
#include "bench_script.h"
#include "figures.h"

#include "core/commands.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 8'000'000;
// About three times what a walk costs here: a walk that looks up each line
// on its own, or reads more of a line than its indent, shows up.
constexpr double kBoundNs = 25;

// `kLines` lines of `line` and a last line of `last`, LF breaks.
std::string makeScript(const std::string& name, const std::string& line, const std::string& last)
{
    const std::string path = bench::TempPath(name);
    std::ofstream out(path, std::ios::binary);
    std::string block;
    for (int i = 0; i < 4096; ++i) block += line + "\n";
    for (int i = 0; i < kLines / 4096; ++i) out << block;
    for (int i = 0; i < kLines % 4096; ++i) out << line << "\n";
    out << last;
    return path;
}

struct Case {
    const char* name;
    const char* label;
    std::string line;  // every line above
    std::string last;  // the caret's line
    int caretColumn;
    Command key;
};

const Case kCases[] = {
    {"Scan/BackspaceAtIndent", "Backspace at an indent, walking to line 1", "    x = 1;", "    y", 5,
     Command::ecDeleteLastChar},
    {"Scan/BackspaceOnEmptyLine", "Backspace on an empty line, walking to line 1", "    x = 1;", "", 4,
     Command::ecDeleteLastChar},
    {"Scan/EnterOnEmptyLine", "Enter on an empty line, walking to line 1", "", "", 1, Command::ecLineBreak},
};

void Scan(benchmark::State& state, const Case& c)
{
    EditorState s;
    LoadScriptFile(s, makeScript(std::string(c.name + 5) + ".gml", c.line, c.last));
    const Pos caret(LineNo(kLines + 1), ColNo(c.caretColumn));
    double seconds = 0;
    for (auto _ : state) {
        SetCaret(s, caret);
        const auto t0 = Clock::now();
        Execute(s, c.key);
        const auto t1 = Clock::now();
        seconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        Undo(s);
    }
    state.counters["s_per_line"] = seconds / double(state.iterations()) / double(kLines);
}

const int kRegistered = [] {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& s) { Scan(s, c); })
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
        bench::AddFigure({std::string(c.label) + ", per line", {c.name, "s_per_line"}, {}, kBoundNs, "ns"});
        bench::AddFigure({std::string("  ... the whole key, 8 M lines"), {c.name}, {}, 0, "ms"});
    }
    return 0;
}();

} // namespace

// Start-up of the real program under a display: the time from starting the
// process to its window appearing, on the 100 MB and the 500 MB script. The
// figure is the load's share of it: the start on the script minus the start
// on an empty script, so that starting Qt and opening the window count for
// nothing. It is held to the floor of a load, a program that only reads the
// file on one core and finds every line feed (measured the same way, as a
// process), and shown beside the same share for QPlainTextEdit and
// QScintilla showing the file.
//
// Built when the benchmark program links the widgets (SCRIVELLE_WIDGET_BENCH);
// the QScintilla peer when it was found (SCRIVELLE_BENCH_QSCINTILLA).
#ifdef SCRIVELLE_WIDGET_BENCH

#include "bench_script.h"
#include "display_session.h"
#include "figures.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>
#include <string>

namespace {

using Seconds = std::chrono::duration<double>;

bench::DisplaySession& session()
{
    static const std::unique_ptr<bench::DisplaySession> s = std::make_unique<bench::DisplaySession>();
    return *s;
}

const std::string& scriptOfSize(int megabytes)
{
    return megabytes >= 500 ? bench::LargeScriptPath() : bench::ScriptPath();
}

enum class Starter { Window, Exit };

// Reads the file once, so that it is in the page cache as in every other
// figure.
void warm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(std::size_t(1) << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}

// Each iteration starts the program once on the empty script and once on the
// big one and counts the difference.
void LoadShare(benchmark::State& state, const std::string& program, Starter starter)
{
    const std::string path = bench::ProgramFolder() + "/" + program;
    const std::string& script = scriptOfSize(static_cast<int>(state.range(0)));
    bench::DisplaySession* display = nullptr;
    try {
        display = &session();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const auto start = [&](const std::string& file) {
        return starter == Starter::Window ? display->timeToWindow({path, file}) : display->timeToExit({path, file});
    };
    warm(script);
    for (auto _ : state) {
        const Seconds empty = start(bench::EmptyScriptPath());
        const Seconds full = start(script);
        if (empty.count() < 0 || full.count() < 0) {
            state.SkipWithError(("no window from " + program).c_str());
            return;
        }
        state.SetIterationTime(std::max(0.0, (full - empty).count()));
    }
}

void Register(const std::string& name, const std::string& program, Starter starter, int iterations)
{
    for (const int mb : {100, 500}) {
        benchmark::RegisterBenchmark(("Startup/" + name).c_str(),
                                     [program, starter](benchmark::State& s) { LoadShare(s, program, starter); })
            ->Arg(mb)
            ->UseManualTime()
            ->Iterations(mb >= 500 ? 1 : iterations)
            ->Unit(benchmark::kMillisecond);
    }
}

const int kRegistered = [] {
    Register("scrivelle", "scrivelle", Starter::Window, 3);
    Register("floor", "scrivelle-bench-floor", Starter::Exit, 3);
    Register("qplaintextedit", "scrivelle-bench-plain-text-peer", Starter::Window, 2);
#ifdef SCRIVELLE_BENCH_QSCINTILLA
    Register("qscintilla", "scrivelle-bench-qscintilla-peer", Starter::Window, 2);
#endif
    for (const char* mb : {"100", "500"}) {
        const std::string size = std::string(mb) + " MB";
        const std::string ours = "Startup/scrivelle/" + std::string(mb);
        bench::AddFigure({"Start -> window, load share, " + size + ", vs floor", {ours},
                          {"Startup/floor/" + std::string(mb)}, 1.0, "ms"});
        bench::AddFigure({"  ... QPlainTextEdit's load share beside ours", {ours},
                          {"Startup/qplaintextedit/" + std::string(mb)}, 0, "ms"});
#ifdef SCRIVELLE_BENCH_QSCINTILLA
        bench::AddFigure({"  ... QScintilla's load share beside ours", {ours},
                          {"Startup/qscintilla/" + std::string(mb)}, 0, "ms"});
#endif
    }
    return 0;
}();

} // namespace

#endif // SCRIVELLE_WIDGET_BENCH

// Start-up of the real program under a display, beside the editors users
// have and the floors of a start and of a load, all measured the same way
// in the same run:
//
// - Start/PROGRAM/MB: from starting the process to its first lines drawn
//   (the last change of its window before the window stayed unchanged), on
//   an empty script (MB 0), 1 MB, 100 MB and 500 MB (on the two small ones
//   the best of three starts each time); its counter "peak" is the most
//   memory the process had. The programs: Scrivelle; Qt's
//   QPlainTextEdit and QScintilla, each in a small program of ours; gvim
//   (vim-gtk3) and geany, Debian packages that ./bench installs when it can
//   (one that is not installed is named as missing); and, on the empty
//   script alone, the floor of a start: a Qt program that shows one empty
//   window (peers/empty_window.cpp).
// - StartBesideFloor: Scrivelle, the empty window and the same window with
//   one label of one character (peers/one_label.cpp, what drawing any text
//   adds) on the empty script, started in turn, nine times each; the best of
//   each.
// - LoadShare/PROGRAM/MB: the load's share of the start, the start on the
//   script minus the start on the empty one, taken one after the other.
// - Floor/read/MB: the floor of a load, the best of 1, 2, 4 and as many
//   threads as the machine has reading the file into fresh memory and
//   finding its line feeds (peers/floor.cpp), as a process.
// - Idle/scrivelle/MB: the CPU time the program takes in the 10 s after its
//   first frame with no input, on 1 MB and 100 MB.
// - Start/scrivelle-windows/MB: the Windows program (build/windows/, which
//   ./build-windows makes) started under Wine in a prefix of the run's own
//   whose Wine server already runs, as it runs for the host there, on the
//   empty script and 1 MB, beside the Linux program's start in the same run.
//
// Built when the benchmark program links the widgets (SCRIVELLE_WIDGET_BENCH);
// the QScintilla peer when it was found (SCRIVELLE_BENCH_QSCINTILLA).
#ifdef SCRIVELLE_WIDGET_BENCH

#include "bench_script.h"
#include "display_session.h"
#include "figures.h"
#include "valid_gml.h"
#include "wine_prefix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using Seconds = std::chrono::duration<double>;

bench::DisplaySession& session()
{
    static const std::unique_ptr<bench::DisplaySession> s = std::make_unique<bench::DisplaySession>();
    return *s;
}

// The scripts are valid GML: the syntax check marks the first error of a
// script 200 ms after its load, and that mark, drawn later on purpose, is
// not its first lines.
const std::string& scriptOfSize(int megabytes)
{
    return megabytes == 0 ? bench::EmptyScriptPath() : bench::ValidGmlPath(megabytes);
}

// Reads the file once, so that it is in the page cache as in every other
// figure.
void warm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(std::size_t(1) << 20);
    while (in.read(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}

// The program found on PATH, or empty.
std::string onPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    while (from <= folders.size()) {
        const std::size_t to = std::min(folders.find(':', from), folders.size());
        const std::string candidate = folders.substr(from, to - from) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        from = to + 1;
    }
    return {};
}

// A program under test: how it is started on a script.
struct Program {
    std::string name;
    std::vector<std::string> argv; // the script's path goes last
    std::vector<std::string> env;
    bool underWine = false; // a Windows program: the script's Windows path, in the run's Wine prefix
};

// Each start gets a home of its own, so that no user setting and nothing a
// previous start wrote changes what a peer does.
std::vector<std::string> freshHome(const std::string& program)
{
    static int count = 0;
    const std::string home = bench::TempPath("home-" + program + "-" + std::to_string(++count));
    std::filesystem::create_directories(home);
    return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config", "XDG_CACHE_HOME=" + home + "/.cache",
            "XDG_DATA_HOME=" + home + "/.local/share"};
}

// The window of each program on the empty script: a later start that still
// shows it has not drawn its lines yet.
std::map<std::string, std::vector<char>>& emptyFrames()
{
    static std::map<std::string, std::vector<char>> frames;
    return frames;
}

bench::DisplaySession::Start startOnce(const Program& p, const std::string& script, std::chrono::seconds idle = {})
{
    std::vector<std::string> argv = p.argv;
    argv.push_back(p.underWine ? bench::WindowsPath(script) : script);
    bench::DisplaySession::StartOptions options;
    options.env = p.env;
    if (p.underWine) {
        const std::vector<std::string>& wine = bench::WineEnvironment(session().name());
        options.env.insert(options.env.end(), wine.begin(), wine.end());
    }
    const std::vector<std::string> home = freshHome(p.name);
    options.env.insert(options.env.end(), home.begin(), home.end());
    options.idle = idle;
    const auto empty = emptyFrames().find(p.name);
    if (script != bench::EmptyScriptPath() && empty != emptyFrames().end()) options.notYet = &empty->second;
    bench::DisplaySession::Start s = session().startUntilStill(argv, options);
    if (script == bench::EmptyScriptPath() && s.toStill >= 0) emptyFrames()[p.name] = s.frame;
    return s;
}

bool haveSession(benchmark::State& state, const Program* p = nullptr)
{
    try {
        session();
        if (p && p->underWine) bench::WineEnvironment(session().name());
        return true;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
}

void StartFigure(benchmark::State& state, const Program& p)
{
    if (!haveSession(state, &p)) return;
    const std::string& script = scriptOfSize(static_cast<int>(state.range(0)));
    warm(script);
    // A start of a small script is over in tens of milliseconds, where
    // whatever else the machine does shows most: each iteration is the best
    // of three starts.
    const int tries = state.range(0) <= 1 ? 3 : 1;
    double peak = 0;
    for (auto _ : state) {
        double best = -1;
        for (int t = 0; t < tries; ++t) {
            const bench::DisplaySession::Start s = startOnce(p, script);
            if (s.toStill < 0) {
                state.SkipWithError(("no still window from " + p.name).c_str());
                return;
            }
            peak = std::max(peak, s.peakBytes);
            if (best < 0 || s.toStill < best) best = s.toStill;
        }
        state.SetIterationTime(best);
    }
    state.counters["peak"] = peak;
}

void LoadShare(benchmark::State& state, const Program& p)
{
    if (!haveSession(state)) return;
    const std::string& script = scriptOfSize(static_cast<int>(state.range(0)));
    warm(script);
    for (auto _ : state) {
        const double empty = startOnce(p, bench::EmptyScriptPath()).toStill;
        const double full = startOnce(p, script).toStill;
        if (empty < 0 || full < 0) {
            state.SkipWithError(("no still window from " + p.name).c_str());
            return;
        }
        state.SetIterationTime(std::max(0.0, full - empty));
    }
}

void Idle(benchmark::State& state, const Program& p)
{
    if (!haveSession(state)) return;
    const std::string& script = scriptOfSize(static_cast<int>(state.range(0)));
    warm(script);
    for (auto _ : state) {
        const bench::DisplaySession::Start s = startOnce(p, script, std::chrono::seconds(10));
        if (s.idleCpuSeconds < 0) {
            state.SkipWithError(("no still window from " + p.name).c_str());
            return;
        }
        state.SetIterationTime(s.idleCpuSeconds);
    }
}

// The start on the empty script beside the floor of a start and the floor
// of a start that draws text, the three started in turn so that whatever
// else the machine does meets them alike; the best of each (counters
// "ours", "floor" and "text", in seconds).
void StartBesideFloor(benchmark::State& state, const Program& ours, const Program& floor, const Program& text)
{
    if (!haveSession(state)) return;
    const Program* programs[] = {&floor, &text, &ours};
    for (auto _ : state) {
        double best[3] = {-1, -1, -1};
        for (int round = 0; round < 9; ++round) {
            for (int which = 0; which < 3; ++which) {
                const double t = startOnce(*programs[which], bench::EmptyScriptPath()).toStill;
                if (t < 0) {
                    state.SkipWithError("no still window");
                    return;
                }
                if (best[which] < 0 || t < best[which]) best[which] = t;
            }
        }
        state.SetIterationTime(best[2]);
        state.counters["floor"] = best[0];
        state.counters["text"] = best[1];
        state.counters["ours"] = best[2];
    }
}

// The best of the thread counts, each started as a process.
void ReadFloor(benchmark::State& state)
{
    if (!haveSession(state)) return;
    const std::string floor = bench::ProgramFolder() + "/scrivelle-bench-floor";
    const std::string& script = scriptOfSize(static_cast<int>(state.range(0)));
    warm(script);
    std::vector<unsigned> counts = {1, 2, 4, std::max(1u, std::thread::hardware_concurrency())};
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    for (auto _ : state) {
        double best = -1;
        for (const unsigned n : counts) {
            const double t = session().timeToExit({floor, script, std::to_string(n)}).count();
            if (best < 0 || t < best) best = t;
        }
        state.SetIterationTime(best);
    }
}

const std::vector<int> kSizes = {0, 1, 100, 500};

int iterationsAt(int mb) { return mb >= 500 ? 1 : mb >= 100 ? 3 : 5; }

template <class F>
void Register(const std::string& name, const Program& p, const std::vector<int>& sizes, F run, int iterations = 0)
{
    for (const int mb : sizes) {
        benchmark::RegisterBenchmark((name + "/" + p.name).c_str(), [p, run](benchmark::State& s) { run(s, p); })
            ->Arg(mb)
            ->UseManualTime()
            ->Iterations(iterations ? iterations : iterationsAt(mb))
            ->Unit(benchmark::kMillisecond);
    }
}

std::string sizeName(int mb) { return mb == 0 ? "empty script" : std::to_string(mb) + " MB"; }

const int kRegistered = [] {
    const std::string here = bench::ProgramFolder() + "/";
    const Program scrivelle{"scrivelle", {here + "scrivelle"}, {}};
    std::vector<Program> peers = {{"qplaintextedit", {here + "scrivelle-bench-plain-text-peer"}, {}}};
#ifdef SCRIVELLE_BENCH_QSCINTILLA
    peers.push_back({"qscintilla", {here + "scrivelle-bench-qscintilla-peer"}, {}});
#endif
    // gvim in the foreground (it would fork away otherwise), as users start
    // it otherwise; geany as a new instance, so that it does not hand the
    // file to another one.
    if (const std::string gvim = onPath("gvim"); !gvim.empty())
        peers.push_back({"gvim", {gvim, "-f"}, {}});
    else
        bench::NoteMissingPeer("gvim (Debian: vim-gtk3)");
    if (const std::string geany = onPath("geany"); !geany.empty())
        peers.push_back({"geany", {geany, "-i"}, {}});
    else
        bench::NoteMissingPeer("geany (Debian: geany)");

    // The Windows program under Wine, beside the Linux one.
    std::vector<Program> windowsPrograms;
    if (const std::string wine = onPath("wine"); !wine.empty() && std::filesystem::exists(SCRIVELLE_WINDOWS_PROGRAM))
        windowsPrograms.push_back({"scrivelle-windows", {wine, SCRIVELLE_WINDOWS_PROGRAM}, {}, true});
    else
        bench::NoteMissingPeer("the Windows program under Wine (./build-windows builds it; Debian: wine wine64)");

    const Program emptyWindow{"empty-window", {here + "scrivelle-bench-empty-window"}, {}};
    const Program oneLabel{"one-label", {here + "scrivelle-bench-one-label"}, {}};
    Register("Start", emptyWindow, {0}, StartFigure, 5);
    Register("Start", scrivelle, kSizes, StartFigure);
    for (const Program& p : windowsPrograms) Register("Start", p, {0, 1}, StartFigure);
    // A peer is one run at the big sizes: several times slower than ours,
    // so that its noise cannot decide which is ahead.
    for (const Program& p : peers) {
        Register("Start", p, {0, 1}, StartFigure);
        Register("Start", p, {100, 500}, StartFigure, 1);
    }
    for (const int mb : {100, 500}) {
        benchmark::RegisterBenchmark("Floor/read", ReadFloor)
            ->Arg(mb)
            ->UseManualTime()
            ->Iterations(mb >= 500 ? 2 : 5)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("StartBesideFloor", [scrivelle, emptyWindow, oneLabel](benchmark::State& s) {
        StartBesideFloor(s, scrivelle, emptyWindow, oneLabel);
    })->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    Register("LoadShare", scrivelle, {100, 500}, LoadShare);
    Register("Idle", scrivelle, {1, 100}, Idle, 1);

    bench::AddFigure({"Start -> first lines, empty script, vs empty Qt window", {"StartBesideFloor", "ours"},
                      {"StartBesideFloor", "floor"}, 1.2, "ms"});
    bench::AddFigure({"  ... a window with one label, vs empty Qt window", {"StartBesideFloor", "text"},
                      {"StartBesideFloor", "floor"}, 0, "ms"});
    bench::AddFigure({"  ... empty script, vs the window with one label", {"StartBesideFloor", "ours"},
                      {"StartBesideFloor", "text"}, 0, "ms"});
    for (const int mb : {100, 500}) {
        const std::string m = std::to_string(mb);
        bench::AddFigure({"Load share, " + m + " MB, vs the threaded read floor", {"LoadShare/scrivelle/" + m},
                          {"Floor/read/" + m}, 1.2, "ms"});
    }
    for (const int mb : kSizes) {
        const std::string m = std::to_string(mb);
        std::vector<bench::Measure> others, otherPeaks;
        for (const Program& p : peers) {
            others.push_back({"Start/" + p.name + "/" + m});
            otherPeaks.push_back({"Start/" + p.name + "/" + m, "peak"});
        }
        if (others.empty()) continue;
        std::vector<bench::Measure> floors = {{"Start/empty-window/0"}};
        if (mb >= 100) floors.push_back({"Floor/read/" + m});
        bench::Figure start{"Start -> first lines, " + sizeName(mb) + ", vs best peer", {"Start/scrivelle/" + m},
                            others.front(), 1.0, "ms"};
        start.orBaselines.assign(others.begin() + 1, others.end());
        start.floors = floors;
        bench::AddFigure(start);
        bench::Figure peak{"  ... peak memory beside the best peer's", {"Start/scrivelle/" + m, "peak"},
                           otherPeaks.front(), 0, "MB"};
        peak.orBaselines.assign(otherPeaks.begin() + 1, otherPeaks.end());
        bench::AddFigure(peak);
        for (const Program& p : peers)
            bench::AddFigure({"  ... " + p.name + " beside ours", {"Start/scrivelle/" + m}, {"Start/" + p.name + "/" + m},
                              0, "ms"});
    }
    for (const Program& p : windowsPrograms) {
        for (const int mb : {0, 1}) {
            const std::string m = std::to_string(mb);
            bench::AddFigure({"Start under Wine -> first lines, " + sizeName(mb) + ", beside the Linux program",
                              {"Start/" + p.name + "/" + m}, {"Start/scrivelle/" + m}, 0, "ms"});
            bench::AddFigure({"  ... peak memory beside the Linux program's", {"Start/" + p.name + "/" + m, "peak"},
                              {"Start/scrivelle/" + m, "peak"}, 0, "MB"});
        }
    }
    // The caret's blink, twenty repaints of one cell in 10 s, takes a few
    // milliseconds; anything that works while nobody types shows above that.
    for (const int mb : {1, 100})
        bench::AddFigure({"Idle CPU over 10 s after the first frame, " + std::to_string(mb) + " MB",
                          {"Idle/scrivelle/" + std::to_string(mb)}, {}, 50, "ms"});
    return 0;
}();

} // namespace

#endif // SCRIVELLE_WIDGET_BENCH

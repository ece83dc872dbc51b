// scrivelle-bench: the program's speed and memory figures, each beside the
// baseline it is held to, measured in the same run.
//
// Running: ./bench (builds in Release and runs this program), or
// build/bin/scrivelle-bench directly. Google Benchmark's own options work,
// for example
//   scrivelle-bench --benchmark_filter='Load|Write'   only those benchmarks
//   scrivelle-bench --benchmark_repetitions=3         medians of three runs
// After the benchmarks a table lists every figure whose benchmarks ran:
// figure, ours, baseline, ratio, bound, PASS/FAIL, and a last line counts
// them: "bench: N figures, N within bounds, N outside, N for information".
// The exit status is 1 when a figure fails. A peer that the build did not
// find is named before the run and after that line, "bench: PEER MISSING:
// ...", on standard error too.
//
// Adding figures: put a new *_bench.cpp in this folder (it is picked up by
// the glob in CMakeLists.txt). Register benchmarks as usual with BENCHMARK
// or benchmark::RegisterBenchmark, then describe what they are held to with
// bench::AddFigure (figures.h), e.g.
//   static const int kFigures = bench::AddFigure({
//       "Highlight whole script", {"Highlight"}, {"ReadAndScan"}, 3.0, "ms"});
// A Measure names a benchmark as registered (its arguments included, e.g.
// "Edit/Type/line1") and, optionally, a counter that it sets; without a
// counter the measure is the wall-clock time of one iteration. A figure
// without a baseline holds ours to the bound itself, in the figure's unit.
//
// The generated 100 MB script that the figures share, and a temporary
// folder for files that benchmarks write, come from bench_script.h.
#include "bench_script.h"
#include "figures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace bench {

namespace {

std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}

std::vector<std::string>& missingPeers()
{
    static std::vector<std::string> all;
    return all;
}

// Keeps every run's results for the summary while printing as usual.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            runs_[name].push_back(r);
        }
    }

    // The median over repetitions of the measure, in seconds or in the
    // counter's own unit.
    std::optional<double> value(const Measure& m) const
    {
        const auto it = runs_.find(m.benchmark);
        if (it == runs_.end()) return std::nullopt;
        std::vector<double> v;
        for (const Run& r : it->second) {
            if (m.counter.empty()) {
                v.push_back(r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit));
            } else {
                const auto c = r.counters.find(m.counter);
                if (c == r.counters.end()) return std::nullopt;
                v.push_back(c->second.value);
            }
        }
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

private:
    std::map<std::string, std::vector<Run>> runs_;
};

std::string shown(double v, const std::string& unit)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3g %s", v * Scale(unit), unit.c_str());
    return buf;
}

// Prints the table and the one-line count under it; returns whether every
// bounded figure holds.
bool printSummary(const Collector& c)
{
    int shownCount = 0, within = 0, outside = 0, info = 0;
    std::printf("\n%-52s %12s %12s %8s %10s  %-6s %s\n", "figure", "ours", "baseline", "ratio", "bound", "result",
                "floors");
    std::printf("%s\n", std::string(130, '-').c_str());
    bool allPass = true;
    for (const Figure& f : figures()) {
        const std::optional<double> ours = c.value(f.ours);
        const bool relative = !f.baseline.benchmark.empty();
        std::optional<double> baseValue = relative ? c.value(f.baseline) : std::nullopt;
        for (const Measure& m : f.orBaselines) {
            const std::optional<double> v = c.value(m);
            if (v && (!baseValue || *v < *baseValue)) baseValue = v;
        }
        if (!ours || (relative && !baseValue)) continue; // not run this time
        const double base = baseValue.value_or(0);
        std::string ratioText = "-", baseText = "-", boundText = "-", result = "info";
        if (relative) {
            const double ratio = *ours / base;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", ratio);
            ratioText = buf;
            baseText = shown(base, f.unit);
            if (f.bound > 0) {
                std::snprintf(buf, sizeof buf, "<= %.2gx", f.bound);
                boundText = buf;
                result = ratio <= f.bound ? "PASS" : "FAIL";
            }
        } else if (f.bound > 0) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "< %g %s", f.bound, f.unit.c_str());
            boundText = buf;
            result = *ours * Scale(f.unit) < f.bound ? "PASS" : "FAIL";
        }
        ++shownCount;
        if (result == "PASS") {
            ++within;
        } else if (result == "FAIL") {
            ++outside;
            allPass = false;
        } else {
            ++info;
        }
        std::string floorText;
        for (const Measure& m : f.floors) {
            const std::optional<double> v = c.value(m);
            if (!v) continue;
            floorText += (floorText.empty() ? "" : ", ") + shown(*v, f.unit);
        }
        std::printf("%-52s %12s %12s %8s %10s  %-6s %s\n", f.name.c_str(), shown(*ours, f.unit).c_str(), baseText.c_str(),
                    ratioText.c_str(), boundText.c_str(), result.c_str(), floorText.c_str());
    }
    std::printf("\nbench: %d figures, %d within bounds, %d outside, %d for information\n", shownCount, within,
                outside, info);
    std::fflush(stdout);
    return allPass;
}

// Says, on standard output and standard error alike, which peer this build
// could not measure against (SCRIVELLE_BENCH_MISSING, set by the build when
// the peer's package is missing): its figures are not in the table.
void reportMissingPeers()
{
    for (const std::string& peer : missingPeers()) {
        const std::string line = "bench: PEER MISSING: " + peer + " is not installed; its figures are left out\n";
        std::fputs(line.c_str(), stdout);
        std::fflush(stdout);
        std::fputs(line.c_str(), stderr);
    }
#ifdef SCRIVELLE_BENCH_MISSING
    const char* line = "bench: PEER MISSING: " SCRIVELLE_BENCH_MISSING
                       " was not found when this program was built; its figures are left out\n";
    std::fputs(line, stdout);
    std::fflush(stdout);
    std::fputs(line, stderr);
#endif
}

} // namespace

int AddFigure(Figure f)
{
    figures().push_back(std::move(f));
    return static_cast<int>(figures().size());
}

int NoteMissingPeer(std::string what)
{
    missingPeers().push_back(std::move(what));
    return static_cast<int>(missingPeers().size());
}

double Scale(const std::string& unit)
{
    if (unit == "ms") return 1e3;
    if (unit == "us") return 1e6;
    if (unit == "ns") return 1e9;
    if (unit == "MB") return 1e-6;
    return 1;
}

} // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::reportMissingPeers();
    bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    const bool pass = bench::printSummary(collector);
    bench::reportMissingPeers();
    bench::RemoveTempFolder();
    return pass ? 0 : 1;
}

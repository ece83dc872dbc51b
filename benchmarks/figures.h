// Figures: what ./bench checks. A figure compares one measured quantity of a
// benchmark with a baseline measured in the same run (a bound on the ratio)
// or with a fixed limit. The benchmarks themselves are ordinary Google
// Benchmark benchmarks; main.cpp prints every figure whose benchmarks ran.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace bench {

// A quantity read from the results of one benchmark: its wall-clock time
// per iteration in seconds (counter empty), or the value of one of its
// counters. The benchmark is named as registered, with its arguments
// ("LoadScriptFile", "Edit/Type/middle").
struct Measure {
    Measure(std::string benchmark_ = {}, std::string counter_ = {})
        : benchmark(std::move(benchmark_)), counter(std::move(counter_))
    {
    }
    std::string benchmark;
    std::string counter;
};

struct Figure {
    std::string name;
    Measure ours;
    Measure baseline;   // benchmark empty: `bound` is a limit on ours itself
    double bound = 0;   // 0: shown for information, never fails
    std::string unit;   // how ours and the baseline are shown: "ms", "us", "MB", "x"
    // More baselines: the figure is held to the smallest of `baseline` and
    // these that ran (the best of several peers).
    std::vector<Measure> orBaselines = {};
    // Floors shown beside the figure in its last column, for information.
    std::vector<Measure> floors = {};
};

// Adds a figure to the summary; returns a value so that a figure can be
// added by a namespace-scope initialiser:
//   static const int kAdded = bench::AddFigure({...});
int AddFigure(Figure f);

// Names a peer that this run cannot measure against (not installed): it is
// reported as missing before and after the run, and its figures are left
// out.
int NoteMissingPeer(std::string what);

// Seconds to the unit's scale, for the units above.
double Scale(const std::string& unit);

} // namespace bench

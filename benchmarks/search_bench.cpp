// Find and Replace All. Find Next with no match scans the whole 1 GB
// script (around the end and back to the caret): at most 2 times the time
// of memmem over the same bytes in one block for plain text, at most 4 times
// that of PCRE2's JIT over the one block for a regular expression. Replace
// All of 1,000,000 matches on 100 MB: at most 1 s, its peak heap growth
// within 1.5 times the script plus 64 MiB, as one undo record.
#include "bench_script.h"
#include "figures.h"

#include "core/commands.h"
#include "search/find_commands.h"

// Times searches that run through a large generated script without a match, beside bare memmem and
// PCRE2 runs over the same file block, and replacements on a second generated script. Each script
// is loaded once, on first use, into a static editor state that the benchmarks share. So the
// searches put the caret back at the top in each iteration, and the replacing benchmarks also undo
// their edit before the next one. Registration runs during static initialisation; the figures then
// refer to benchmarks and counters by name, so the two must be renamed together.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

// Names that the generated script does not hold.
constexpr const char* kPlain = "spr_nowhere_found";
constexpr const char* kRegex = "spr_nowhere_\\d+";

EditorState& gigabyte()
{
    // Loaded by the first caller and kept until exit. The benchmarks call this before their timed
    // loop, so the load stays out of their figures.
    static EditorState s = [] {
        EditorState e;
        LoadScriptFile(e, bench::GigabyteScriptPath());
        return e;
    }();
    return s;
}

// The matcher is built once outside the loop, so the time covers the search and not the compiling
// of the pattern.
void FindNone(benchmark::State& state, const char* text, search::SearchOptions o)
{
    EditorState& s = gigabyte();
    const search::Matcher m(text, o);
    for (auto _ : state) {
        s.caret = s.anchor = Pos(1, 1);
        const auto r = search::FindNext(s, m);
        // A match would end the scan early, and the time would no longer stand for the whole
        // script.
        if (r.found) state.SkipWithError("the needle is in the script");
    }
    state.counters["bytes"] = static_cast<double>(s.lines().fileBlock().size());
}

// The longest single step of a Find over the 1 GB script: the window runs
// steps for about 20 ms at a time between events, so a key press waits at
// most that plus one step.
void FindLongestStep(benchmark::State& state, search::SearchOptions o)
{
    EditorState& s = gigabyte();
    const search::Matcher m(o.regex ? kRegex : kPlain, o);
    double longest = 0;
    for (auto _ : state) {
        s.caret = s.anchor = Pos(1, 1);
        search::FindRun run(s, m, true);
        for (bool done = false; !done;) {
            const auto t0 = Clock::now();
            done = run.step(s.lines());
            // Keeps the maximum over all steps of all iterations, in seconds: steps of 3, 12 and 5
            // ms leave 0.012.
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
        }
    }
    state.counters["longest"] = longest;
}

void MemmemFloor(benchmark::State& state)
{
    const std::string_view block = gigabyte().lines().fileBlock();
    for (auto _ : state) {
        // memmem takes both lengths, so the block needs no terminating null. DoNotOptimize keeps
        // the compiler from dropping a search whose result is not used.
        const void* at = memmem(block.data(), block.size(), kPlain, std::strlen(kPlain));
        benchmark::DoNotOptimize(at);
    }
}

// Compiling, JIT compiling and creating the match data happen once before the loop, so only
// matching is timed.
void PcreJitFloor(benchmark::State& state)
{
    const std::string_view block = gigabyte().lines().fileBlock();
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kRegex), PCRE2_ZERO_TERMINATED, PCRE2_CASELESS,
                                     &error, &offset, nullptr);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    for (auto _ : state) {
        // The JIT entry point skips the argument checks of pcre2_match. With no match it returns a
        // negative code after going through the block.
        const int rc = pcre2_jit_match(code, reinterpret_cast<PCRE2_SPTR>(block.data()), block.size(), 0, 0, data, nullptr);
        benchmark::DoNotOptimize(rc);
    }
    pcre2_match_data_free(data);
    pcre2_code_free(code);
}

// 100 MB of lines, each with one "player_hp": 1,000,000 matches.
EditorState& replaceScript()
{
    static EditorState s = [] {
        const std::string line = "if (player_hp > 0) { draw_text(x + 4, y - 8, \"score: \" + string(score)); n += 1; }\n";
        std::string bytes;
        for (int i = 0; i < 1'000'000; ++i) bytes += line;
        const std::string path = bench::TempPath("replace_all.gml");
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the buffered bytes, so it has to come before the script is loaded from
        // this path.
        std::fclose(f);
        EditorState e;
        LoadScriptFile(e, path);
        return e;
    }();
    return s;
}

// uordblks counts the bytes allocated from malloc's arenas, hblkhd those in blocks mapped on their
// own. Large buffers are usually mapped, so uordblks alone would miss them.
std::size_t heapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

void ReplaceAllMillion(benchmark::State& state)
{
    EditorState& s = replaceScript();
    const search::Matcher m("player_hp", {});
    std::size_t growth = 0, records = 0, replaced = 0;
    for (auto _ : state) {
        s.caret = s.anchor = Pos(1, 1);
        // Read with the script already loaded, so the growth holds only what is added from here
        // on.
        const std::size_t before = heapInUse();
        const std::size_t undoBefore = s.doc.undoList().size();
        std::atomic<bool> done{false};
        std::atomic<std::size_t> peak{before};
        std::thread sampler([&] {
            while (!done.load(std::memory_order_relaxed)) {
                const std::size_t h = heapInUse();
                std::size_t p = peak.load();
                // A failed exchange reloads p with the current peak, so the loop ends once h is
                // stored or is no longer the larger. With a peak of 100, a sample of 120 is
                // stored; a later 110 changes nothing.
                while (h > p && !peak.compare_exchange_weak(p, h)) {
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const auto t0 = Clock::now();
        replaced = search::ReplaceAll(s, m, "player_health");
        const auto t1 = Clock::now();
        // Set only after t1, so that stopping the thread is not timed. The join must come before
        // the locals it captured by reference go out of scope.
        done = true;
        sampler.join();
        // One more reading takes in memory still held after the last sample.
        const std::size_t top = std::max(peak.load(), heapInUse());
        growth = std::max(growth, top > before ? top - before : 0);
        // Must be read before Undo, while the records of this replacement are still on the list.
        records = s.doc.undoList().size() - undoBefore;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Puts player_hp back. The replacement text player_health does not contain player_hp, so
        // without this the next iteration would find nothing to replace.
        Undo(s);
        s.doc.takeChangedFrom();
    }
    if (replaced != 1'000'000) state.SkipWithError("not 1,000,000 replacements");
    state.counters["peak"] = static_cast<double>(growth);
    // 150,000,000 + 67,108,864 = 217,108,864 bytes, set as a counter so that the figure can hold
    // the peak against it with a factor of 1.0.
    state.counters["limit"] = 1.5 * 100'000'000.0 + 64.0 * 1024 * 1024;
    state.counters["records"] = static_cast<double>(records);
}

// The part of Replace All that changes the script, in one step: what the
// window runs once the matches are found.
void ReplaceAllApply(benchmark::State& state)
{
    EditorState& s = replaceScript();
    const search::Matcher m("player_hp", {});
    for (auto _ : state) {
        s.caret = s.anchor = Pos(1, 1);
        // Finding the matches is stepped to its end before the clock starts. Each iteration needs
        // a new run, since the previous one has finished.
        search::ReplaceAllRun run(s, m, "player_health");
        while (!run.step(s.lines())) {
        }
        const auto t0 = Clock::now();
        search::ApplyReplaceAll(s, run.run());
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        Undo(s);
        s.doc.takeChangedFrom();
    }
}

[[maybe_unused]] const int kRegistered = [] {
    search::SearchOptions plain;
    search::SearchOptions matchCase;
    matchCase.matchCase = true;
    search::SearchOptions regex;
    regex.regex = true;
    benchmark::RegisterBenchmark("Find/memmem", MemmemFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Find/pcre2-jit", PcreJitFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Find/plain", FindNone, kPlain, plain)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Find/match-case", FindNone, kPlain, matchCase)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Find/regex", FindNone, kRegex, regex)->Unit(benchmark::kMillisecond)->Iterations(3);
    // Manual time takes the value given to SetIterationTime, which leaves out the sampler's start
    // and join and the undo.
    benchmark::RegisterBenchmark("ReplaceAll/1M", ReplaceAllMillion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Find/step/plain", FindLongestStep, plain)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("Find/step/regex", FindLongestStep, regex)->Unit(benchmark::kMillisecond)->Iterations(1);
    bench::AddFigure({"Find, 1 GB, longest step, plain text", {"Find/step/plain", "longest"}, {}, 80, "ms"});
    bench::AddFigure({"Find, 1 GB, longest step, regular expression", {"Find/step/regex", "longest"}, {}, 80, "ms"});
    benchmark::RegisterBenchmark("ReplaceAll/apply", ReplaceAllApply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    bench::AddFigure({"Replace All, 1,000,000 matches: the change itself", {"ReplaceAll/apply"}, {}, 0, "ms"});
    bench::AddFigure({"Find next, no match, 1 GB, plain text", {"Find/plain"}, {"Find/memmem"}, 2.0, "ms"});
    bench::AddFigure({"Find next, no match, 1 GB, match case", {"Find/match-case"}, {"Find/memmem"}, 2.0, "ms"});
    bench::AddFigure({"Find next, no match, 1 GB, regular expression", {"Find/regex"}, {"Find/pcre2-jit"}, 4.0, "ms"});
    bench::AddFigure({"Replace All, 1,000,000 matches on 100 MB", {"ReplaceAll/1M"}, {}, 1000, "ms"});
    bench::AddFigure({"Replace All, peak heap growth, 100 MB", {"ReplaceAll/1M", "peak"}, {"ReplaceAll/1M", "limit"}, 1.0, "MB"});
    bench::AddFigure({"Replace All, undo records of the run", {"ReplaceAll/1M", "records"}, {}, 1024, "x"});
    return 0;
}();

} // namespace

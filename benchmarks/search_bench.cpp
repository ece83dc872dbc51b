// Find and Replace All. Find Next with no match scans the whole 1 GB
// script (around the end and back to the caret): at most 2 times the time
// of memmem over the same bytes in one block for plain text, at most 4 times
// that of PCRE2's JIT over the one block for a regular expression. Replace
// All of 1,000,000 matches on 100 MB: at most 1 s, its peak heap growth
// within 1.5 times the script plus 64 MiB, as one undo record; the same
// bound for 1,000,000 replacements of "foo" on 99 MB. A pattern that is
// costly on 20,000 lines runs in slices of at most 25 ms. The count of a
// word over the 100 MB script: at most 2 times memmem's time.
#include "bench_script.h"
#include "figures.h"

#include "core/commands.h"
#include "search/count.h"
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

void FindNone(benchmark::State& state, const char* text, search::SearchOptions o)
{
    EditorState& s = gigabyte();
    const search::Matcher m(text, o);
    for (auto _ : state) {
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
        const auto r = search::FindNext(s, m);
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
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
        search::FindRun run(s, m, true);
        for (bool done = false; !done;) {
            const auto t0 = Clock::now();
            done = run.step(s.lines());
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

// The heap's peak growth over what `work` does, sampled every 200 us.
template <class Work>
std::size_t PeakGrowth(Work&& work)
{
    const std::size_t before = heapInUse();
    std::atomic<bool> done{false};
    std::atomic<std::size_t> peak{before};
    std::thread sampler([&] {
        while (!done.load(std::memory_order_relaxed)) {
            const std::size_t h = heapInUse();
            std::size_t p = peak.load();
            while (h > p && !peak.compare_exchange_weak(p, h)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    work();
    done = true;
    sampler.join();
    const std::size_t top = std::max(peak.load(), heapInUse());
    return top > before ? top - before : 0;
}

void ReplaceAllMillion(benchmark::State& state)
{
    EditorState& s = replaceScript();
    const search::Matcher m("player_hp", {});
    std::size_t growth = 0, records = 0, replaced = 0;
    for (auto _ : state) {
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
        const std::size_t undoBefore = s.doc.undoList().size();
        Clock::time_point t0, t1;
        growth = std::max(growth, PeakGrowth([&] {
                              t0 = Clock::now();
                              replaced = search::ReplaceAll(s, m, "player_health");
                              t1 = Clock::now();
                          }));
        records = s.doc.undoList().size() - undoBefore;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        Undo(s);
        s.doc.takeChangedFrom();
    }
    if (replaced != 1'000'000) state.SkipWithError("not 1,000,000 replacements");
    state.counters["peak"] = static_cast<double>(growth);
    state.counters["limit"] = 1.5 * static_cast<double>(s.lines().fileBlock().size()) + 64.0 * 1024 * 1024;
    state.counters["records"] = static_cast<double>(records);
}

// The part of Replace All that changes the script, in one step: what the
// window runs once the matches are found.
void ReplaceAllApply(benchmark::State& state)
{
    EditorState& s = replaceScript();
    const search::Matcher m("player_hp", {});
    for (auto _ : state) {
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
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

// 99 MB: 1,000,000 lines of 99 bytes, each with one "foo".
EditorState& fooScript()
{
    static EditorState s = [] {
        std::string line = "var foo = instance_create(x + 16, y - 8, obj_bullet); // fired by the player's gun";
        line.resize(98, '.');
        line += '\n';
        const std::string path = bench::TempPath("replace_foo.gml");
        bench::WriteFile(path, line, 1'000'000);
        EditorState e;
        LoadScriptFile(e, path);
        return e;
    }();
    return s;
}

// Replace All of "foo" (Match case off, as the window starts) by a longer
// name: finding every match and carrying the run out, one undo record.
void ReplaceAllFoo(benchmark::State& state)
{
    EditorState& s = fooScript();
    const search::Matcher m("foo", {});
    std::size_t growth = 0, replaced = 0;
    for (auto _ : state) {
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
        Clock::time_point t0, t1;
        growth = std::max(growth, PeakGrowth([&] {
                              t0 = Clock::now();
                              replaced = search::ReplaceAll(s, m, "foo_bar");
                              t1 = Clock::now();
                          }));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        Undo(s);
        s.doc.takeChangedFrom();
    }
    if (replaced != 1'000'000) state.SkipWithError("not 1,000,000 replacements");
    const auto size = static_cast<double>(s.lines().fileBlock().size());
    state.counters["peak"] = static_cast<double>(growth);
    state.counters["limit"] = 1.5 * size + 64.0 * 1024 * 1024;
    state.counters["script"] = size;
}

// 20,000 lines, every second one the comment, loaded from a file of that
// name.
EditorState HalfComments(const char* name, const char* comment)
{
    std::string bytes;
    for (int i = 0; i < 10'000; ++i) bytes += std::string("hp = hp - 1;\n") + comment + "\n";
    const std::string path = bench::TempPath(name);
    bench::WriteFile(path, bytes);
    EditorState e;
    LoadScriptFile(e, path);
    return e;
}

// A pattern that tries many ways at each place of a comment.
const search::Matcher& CostlyPattern()
{
    static const search::Matcher m = [] {
        search::SearchOptions o;
        o.regex = true;
        return search::Matcher("(\\w+\\s?)+$", o);
    }();
    return m;
}

// 20,000 lines, every second a comment on which "(\w+\s?)+$" tries tens of
// thousands of ways at each place, within its bound: a Find that runs
// through all of them in slices of 20 ms, as the window runs it.
void CostlySlices(benchmark::State& state)
{
    static EditorState s = HalfComments("costly.gml", "// move the hero left.");
    const search::Matcher& m = CostlyPattern();
    double longest = 0;
    int slices = 0;
    for (auto _ : state) {
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
        search::FindRun run(s, m, true);
        for (bool done = false; !done; ++slices) {
            const auto t0 = Clock::now();
            const search::Deadline deadline = search::Deadline::In(std::chrono::milliseconds(20));
            do {
                done = run.step(s.lines(), deadline);
            } while (!done && !deadline.passed());
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
        }
        if (run.found() || run.costlyLine()) state.SkipWithError("the pattern matched or gave up");
    }
    state.counters["longest"] = longest;
    state.counters["slices"] = static_cast<double>(slices) / static_cast<double>(state.iterations());
}

// The same lines with comments on which the pattern backtracks past its
// bound: how long the window takes to say so.
void CostlyStops(benchmark::State& state)
{
    static EditorState s = HalfComments("too_costly.gml", "// the player loses one life when an enemy touches it.");
    const search::Matcher& m = CostlyPattern();
    for (auto _ : state) {
        s.caret = s.anchor = Pos(LineNo(1), ColNo(1));
        search::FindRun run(s, m, true);
        while (!run.step(s.lines(), search::Deadline::In(std::chrono::milliseconds(20)))) {
        }
        if (!run.costlyLine()) state.SkipWithError("the pattern did not prove too costly");
    }
}

// The count of a name that the 100 MB script does not hold: every line
// looked at, as the status line's count does in the background.
void CountWord(benchmark::State& state)
{
    static EditorState s = [] {
        EditorState e;
        LoadScriptFile(e, bench::ScriptPath());
        return e;
    }();
    const search::Matcher m(kPlain, {});
    for (auto _ : state) {
        search::CountRun run(s.lines(), m, search::SearchRange::Whole());
        while (!run.step(s.lines())) {
        }
        benchmark::DoNotOptimize(run.count());
    }
    state.counters["bytes"] = static_cast<double>(s.lines().fileBlock().size());
}

void CountMemmem(benchmark::State& state)
{
    static const std::string text = [] {
        std::string t;
        FILE* f = std::fopen(bench::ScriptPath().c_str(), "rb");
        t.resize(bench::ScriptSize());
        t.resize(std::fread(t.data(), 1, t.size(), f));
        std::fclose(f);
        return t;
    }();
    const std::size_t n = std::strlen(kPlain);
    for (auto _ : state) {
        std::size_t count = 0;
        for (const char* p = text.data(), *end = text.data() + text.size();;) {
            const void* at = memmem(p, static_cast<std::size_t>(end - p), kPlain, n);
            if (!at) break;
            ++count;
            p = static_cast<const char*>(at) + n;
        }
        benchmark::DoNotOptimize(count);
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
    bench::AddFigure({"Replace All, peak heap growth, 1,000,000 matches", {"ReplaceAll/1M", "peak"}, {"ReplaceAll/1M", "limit"}, 1.0, "MB"});
    bench::AddFigure({"Replace All, undo records of the run", {"ReplaceAll/1M", "records"}, {}, 1024, "x"});
    benchmark::RegisterBenchmark("ReplaceAll/foo", ReplaceAllFoo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    bench::AddFigure({"Replace All, 1,000,000 x foo on 99 MB", {"ReplaceAll/foo"}, {}, 1000, "ms"});
    bench::AddFigure({"Replace All, 1,000,000 x foo on 99 MB, peak heap growth", {"ReplaceAll/foo", "peak"},
                      {"ReplaceAll/foo", "limit"}, 1.0, "MB"});
    benchmark::RegisterBenchmark("Find/costly/slices", CostlySlices)->Unit(benchmark::kMillisecond)->Iterations(1);
    bench::AddFigure({"Find, costly pattern, 20,000 lines, longest slice", {"Find/costly/slices", "longest"}, {}, 25, "ms"});
    benchmark::RegisterBenchmark("Find/costly/stops", CostlyStops)->Unit(benchmark::kMillisecond)->Iterations(3);
    bench::AddFigure({"Find, pattern too costly on 20,000 lines: until it says so", {"Find/costly/stops"}, {}, 100, "ms"});
    benchmark::RegisterBenchmark("Count/word", CountWord)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Count/memmem", CountMemmem)->Unit(benchmark::kMillisecond)->Iterations(3);
    bench::AddFigure({"Count of a word, 100 MB", {"Count/word"}, {"Count/memmem"}, 2.0, "ms"});
    return 0;
}();

} // namespace

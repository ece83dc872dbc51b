// Reading and writing the 100 MB script, against plain read() and write()
// of the same bytes.
#include "bench_script.h"
#include "figures.h"

#include "core/commands.h"
#include "core/script_file.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <algorithm>
#include <vector>
#include <memory>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace scrivelle;

// The whole file in a fresh block, as a load gets it.
std::unique_ptr<char[]> readWhole(const std::string& path, std::size_t& size)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st;
    ::fstat(fd, &st);
    size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> data(new char[size]);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data.get() + got, size - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return data;
}

// Baseline of a load: read() the file into a new block and find every line
// feed with memchr.
void ReadAndScan(benchmark::State& state)
{
    const std::string& path = bench::ScriptPath();
    for (auto _ : state) {
        std::size_t size = 0;
        std::unique_ptr<char[]> data = readWhole(path, size);
        const char* p = data.get();
        const char* const end = p + size;
        std::size_t lines = 0;
        while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            p = static_cast<const char*>(lf) + 1;
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(ReadAndScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadScript(benchmark::State& state)
{
    for (auto _ : state) {
        LoadedScript s = ReadScriptFile(bench::ScriptPath());
        benchmark::DoNotOptimize(s.lines.count());
    }
}
BENCHMARK(ReadScript)->Unit(benchmark::kMillisecond)->UseRealTime();

// The editor's load operation, with all that it does to the editor.
void LoadScript(benchmark::State& state)
{
    for (auto _ : state) {
        EditorState s;
        LoadScriptFile(s, bench::ScriptPath());
        benchmark::DoNotOptimize(s.lines().count());
    }
}
BENCHMARK(LoadScript)->Unit(benchmark::kMillisecond)->UseRealTime();

std::size_t heapInUse()
{
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

// What a loaded script holds: the heap's growth across the load, and what
// the buffer reports itself.
void LoadedMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        LoadedScript s = ReadScriptFile(bench::ScriptPath());
        const std::size_t after = heapInUse();
        state.counters["heap"] = static_cast<double>(after - before);
        state.counters["used"] = static_cast<double>(s.lines.memoryUsed());
        state.counters["file"] = static_cast<double>(bench::ScriptSize());
        state.counters["lines"] = s.lines.count();
    }
}
BENCHMARK(LoadedMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

const LoadedScript& loaded()
{
    static const LoadedScript s = ReadScriptFile(bench::ScriptPath());
    return s;
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A plain save for comparison: write() the same bytes from one block into
// the file, truncating what the previous round left there.
double plainWrite(const char* data, std::size_t size, const std::string& path, bool sync, double& syncSeconds)
{
    const auto t0 = std::chrono::steady_clock::now();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t put = 0;
    while (put < size) {
        const ssize_t n = ::write(fd, data + put, size - put);
        if (n <= 0) break;
        put += static_cast<std::size_t>(n);
    }
    if (sync) {
        const auto s0 = std::chrono::steady_clock::now();
        ::fsync(fd);
        syncSeconds = secondsSince(s0);
    }
    ::close(fd);
    return secondsSince(t0);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// WriteScriptFile and the plain save take turns, each going first every
// other round. The disk is synced before each timed save so that neither
// pays for the other's write-back, and the medians of the rounds are kept
// (counters "ours", "plain", and "fsync": the plain save's fsync alone),
// since single rounds vary with what the disk does meanwhile.
void Write(benchmark::State& state)
{
    const LoadedScript& s = loaded();
    std::size_t size = 0;
    const std::unique_ptr<char[]> data = readWhole(bench::ScriptPath(), size);
    const std::string plainPath = bench::TempPath("plain.gml");
    const std::string oursPath = bench::TempPath("saved.gml");
    const bool sync = state.range(0) != 0;
    std::vector<double> ours, plain, syncs;
    const auto save = [&] {
        ::sync();
        const auto t0 = std::chrono::steady_clock::now();
        WriteScriptFile(s.lines, s.style, oursPath, SaveOptions{.sync = sync});
        ours.push_back(secondsSince(t0));
    };
    const auto plainSave = [&] {
        ::sync();
        double syncSeconds = 0;
        plain.push_back(plainWrite(data.get(), size, plainPath, sync, syncSeconds));
        syncs.push_back(syncSeconds);
    };
    // A first round of each, unmeasured, so that both files exist.
    save();
    plainSave();
    ours.clear();
    plain.clear();
    syncs.clear();
    bool oursFirst = false;
    for (auto _ : state) {
        if (oursFirst) save();
        plainSave();
        if (!oursFirst) save();
        oursFirst = !oursFirst;
        state.SetIterationTime(ours.back());
    }
    state.counters["ours"] = median(ours);
    state.counters["plain"] = median(plain);
    state.counters["fsync"] = median(syncs);
    ::unlink(plainPath.c_str());
    ::unlink(oursPath.c_str());
}
BENCHMARK(Write)->Arg(0)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Write)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int kFigures = [] {
    bench::AddFigure({"ReadScriptFile (read + split)", {"ReadScript"}, {"ReadAndScan"}, 3.0, "ms"});
    bench::AddFigure({"LoadScriptFile (editor operation)", {"LoadScript"}, {"ReadAndScan"}, 3.0, "ms"});
    bench::AddFigure({"Loaded script memory (heap growth)", {"LoadedMemory", "heap"}, {"LoadedMemory", "file"}, 1.5,
                      "MB"});
    bench::AddFigure({"Loaded script memory (memoryUsed)", {"LoadedMemory", "used"}, {"LoadedMemory", "file"}, 1.5,
                      "MB"});
    bench::AddFigure({"WriteScriptFile, no fsync", {"Write/0", "ours"}, {"Write/0", "plain"}, 2.0, "ms"});
    bench::AddFigure({"WriteScriptFile with fsync (info)", {"Write/1", "ours"}, {"Write/1", "plain"}, 0, "ms"});
    bench::AddFigure({"fsync of the 100 MB file alone (info)", {"Write/1", "fsync"}, {}, 0, "ms"});
    return 0;
}();

} // namespace

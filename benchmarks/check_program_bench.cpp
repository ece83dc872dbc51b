// scrivelle-check, the program itself, on 100 MB: the peak memory of its
// process beyond the script stays under 64 MiB, on lines of two bytes (";"
// and a line feed: 50 million lines, the worst case for anything that keeps
// an entry per line) and on the valid GML of the other figures. Measured
// from outside, as the most the process ever had (its peak resident set,
// the program's code and libraries included), so that nothing the program
// allocates escapes it.
#include "bench_script.h"
#include "figures.h"
#include "valid_gml.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kSize = 100'000'000;

std::string CheckProgram()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "scrivelle-check").string();
}

const std::string& TwoByteLines()
{
    static const std::string path = [] {
        const std::string p = bench::TempPath("two_byte_lines.gml");
        std::string text;
        text.reserve(kSize);
        while (text.size() < kSize) text += ";\n";
        bench::WriteFile(p, text);
        return p;
    }();
    return path;
}

// The most memory the process has had (VmHWM), 0 once it is gone.
double HighWater(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

// Runs the program on the file; its peak resident set in bytes, and its
// exit status in `status`. The peak is read from the process while it
// runs: its high-water mark only grows, so the last reading before it ends
// holds it. (The rusage of its end would not do: a child started by a
// big process counts that process's pages from before its exec too.)
double PeakOfCheck(const std::string& script, int& status)
{
    const std::string program = CheckProgram();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(script.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(err));
    double peak = 0;
    int wstatus = 0;
    for (;;) {
        peak = std::max(peak, HighWater(pid));
        const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) throw std::runtime_error("cannot wait for " + program);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return peak;
}

double FileSize(const std::string& path) { return static_cast<double>(std::filesystem::file_size(path)); }

void CheckProgramMemory(benchmark::State& state)
{
    const std::string& twoByte = TwoByteLines();
    const std::string& valid = bench::ValidGmlPath(100);
    double shortLines = 0, validLines = 0;
    for (auto _ : state) {
        int status = 0;
        shortLines = PeakOfCheck(twoByte, status) - FileSize(twoByte);
        if (status != 0) {
            state.SkipWithError(("scrivelle-check on two-byte lines ended with " + std::to_string(status)).c_str());
            return;
        }
        validLines = PeakOfCheck(valid, status) - FileSize(valid);
        if (status != 0) {
            state.SkipWithError(("scrivelle-check on valid GML ended with " + std::to_string(status)).c_str());
            return;
        }
    }
    state.counters["two_byte_lines"] = shortLines;
    state.counters["valid"] = validLines;
}

[[maybe_unused]] const int kRegistered = [] {
    benchmark::RegisterBenchmark("CheckProgram/Memory", CheckProgramMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
    bench::AddFigure({"scrivelle-check, 100 MB of 2-byte lines, beyond it", {"CheckProgram/Memory", "two_byte_lines"}, {},
                      67.1, "MB"});
    bench::AddFigure({"  ... on 100 MB of valid GML (< 64 MiB)", {"CheckProgram/Memory", "valid"}, {}, 67.1, "MB"});
    return 0;
}();

} // namespace

// The floor of a load: THREADS threads read the whole file side by side,
// each its own stretch, into one fresh block (pread, the block's pages made
// first with MADV_POPULATE_WRITE where the system has it) and count the line
// feeds of their stretch; then the program ends. The start-up benchmark
// measures it as a process, beside the editor and its peers, and takes the
// best of several thread counts.
//
//     scrivelle-bench-floor FILE [THREADS]     (1 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::size_t readAndCount(int fd, char* block, std::size_t from, std::size_t to)
{
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (std::uintptr_t(block + from) + page - 1) & ~(page - 1);
    const std::uintptr_t last = std::uintptr_t(block + to) & ~(page - 1);
    if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
    std::size_t got = from;
    while (got < to) {
        const ssize_t n = ::pread(fd, block + got, to - got, off_t(got));
        if (n <= 0) break;
        got += std::size_t(n);
    }
    std::size_t lines = 0;
    const char* p = block + from;
    const char* const end = block + got;
    while (const void* lf = std::memchr(p, '\n', std::size_t(end - p))) {
        p = static_cast<const char*>(lf) + 1;
        ++lines;
    }
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) return 2;
    const unsigned threads = argc == 3 ? unsigned(std::max(1, std::atoi(argv[2]))) : 1;
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return 1;
    const std::size_t size = std::size_t(st.st_size);
    std::unique_ptr<char[]> block(new char[size + 1]);
    std::vector<std::size_t> lines(threads, 0);
    std::vector<std::thread> others;
    const std::size_t stretch = (size + threads - 1) / threads;
    for (unsigned t = 1; t < threads; ++t) {
        const std::size_t from = std::min(size, t * stretch), to = std::min(size, from + stretch);
        others.emplace_back([&, t, from, to] { lines[t] = readAndCount(fd, block.get(), from, to); });
    }
    lines[0] = readAndCount(fd, block.get(), 0, std::min(size, stretch));
    for (std::thread& t : others) t.join();
    std::size_t total = 0;
    for (std::size_t n : lines) total += n;
    std::printf("%zu\n", total);
    return 0;
}

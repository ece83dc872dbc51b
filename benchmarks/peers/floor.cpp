// The floor of a load: one core reads the whole file into a fresh block and
// finds every line feed, then the program ends. The start-up benchmark
// measures it as a process, beside the editor and its peers.
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) return 1;
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    std::unique_ptr<char[]> data(new char[size + 1]);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data.get() + got, size - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    std::size_t lines = 0;
    const char* p = data.get();
    const char* const end = p + got;
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
        p = static_cast<const char*>(lf) + 1;
        ++lines;
    }
    std::printf("%zu\n", lines);
    return 0;
}

// scrivelle-check FILE...: checks GML scripts as Game Maker 8 reads them and
// prints each section's first error as FILE:LINE:COLUMN: error: MESSAGE, the
// form that editors and build tools read. "-" reads standard input.
//
// Ends with 0 when every file is clean, 1 when one has an error, 2 when a
// file cannot be read (the reason on standard error; the other files are
// still checked).
#include "core/failure.h"
#include "core/script_file.h"
#include "language/syntax_check.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using namespace scrivelle;

// Standard input to its end, as a line buffer.
LineBuffer ReadStandardInput()
{
    std::size_t size = 0;
    std::size_t capacity = 1 << 16;
    std::unique_ptr<char[]> data(new char[capacity]);
    for (;;) {
        if (size == capacity) {
            std::unique_ptr<char[]> bigger(new char[capacity * 2]);
            std::memcpy(bigger.get(), data.get(), size);
            data = std::move(bigger);
            capacity *= 2;
        }
        const ssize_t got = ::read(STDIN_FILENO, data.get() + size, capacity - size);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw Failure(std::string("Cannot read standard input. ") + std::strerror(errno));
        }
        size += static_cast<std::size_t>(got);
    }
    LineBuffer lines;
    lines.adoptFile(std::move(data), size);
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: scrivelle-check FILE... (\"-\" for standard input)\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        const bool standardInput = path == "-";
        const std::string name = standardInput ? "<stdin>" : path;
        try {
            const LineBuffer lines = standardInput ? ReadStandardInput() : ReadScriptFile(path).lines;
            for (const gml::SyntaxError& e : gml::CheckSyntax(lines)) {
                std::printf("%s:%d:%d: error: %s\n", name.c_str(), e.line.v, e.column.v, e.message.c_str());
                if (status == 0) status = 1;
            }
        } catch (const std::exception& failure) {
            std::fflush(stdout);
            std::fprintf(stderr, "scrivelle-check: %s\n", failure.what());
            status = 2;
        }
    }
    std::fflush(stdout);
    return status;
}

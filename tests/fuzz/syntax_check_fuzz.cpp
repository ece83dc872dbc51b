// The GML syntax check: any script, however broken, is checked to its end
// without a crash or a hang; every error lies within the script (its line
// exists, its column and token lie within that line or just at its end);
// there is at most one error per "#define" section, in the order of the
// text; and a check done in slices of any size, or in pieces on threads,
// or over the bytes as they are without a line buffer, finds exactly what
// the check from the start finds.
//
// The first byte chooses the slice size and the number of pieces; the rest
// is the script, split into lines as a script file is.
#include "fuzz_input.h"

#include "language/syntax_check.h"

#include <cstring>
#include <memory>

using namespace scrivelle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const int slice = 1 + data[0] % 64;
    std::unique_ptr<char[]> bytes(new char[size - 1]);
    if (size > 1) std::memcpy(bytes.get(), data + 1, size - 1);
    LineBuffer lines;
    lines.adoptFile(std::move(bytes), size - 1);

    gml::SyntaxCheck sequential(lines);
    while (sequential.work(1 << 20)) {
    }
    const std::vector<gml::SyntaxError>& whole = sequential.errors();
    int sections = 1;
    for (int n = 1; n <= lines.count(); ++n) {
        const std::string_view t = lines.text(LineNo(n));
        const std::size_t i = t.find_first_not_of(" \t");
        if (i != std::string_view::npos && t.substr(i, 7) == "#define") ++sections;
    }
    FUZZ_CHECK(static_cast<int>(whole.size()) <= sections);
    LineNo lastLine(0);
    for (const gml::SyntaxError& e : whole) {
        const std::string where = std::to_string(e.line.v) + ":" + std::to_string(e.column.v);
        FUZZ_CHECK(e.line.v >= 1 && e.line.v <= lines.count(), where);
        const int length = lines.length(e.line);
        FUZZ_CHECK(e.column.v >= 1 && e.column.v <= length + 1, where);
        FUZZ_CHECK(e.length >= 0 && e.column.v + e.length <= length + 1, where);
        FUZZ_CHECK(!e.message.empty());
        FUZZ_CHECK(e.line >= lastLine, where);
        lastLine = e.line;
    }

    gml::SyntaxCheck check(lines);
    while (check.work(slice)) {
    }
    FUZZ_CHECK(check.errors() == whole);

    const unsigned threads = 2 + (data[0] >> 6);
    FUZZ_CHECK(gml::CheckSyntax(lines, threads, 1) == whole, std::to_string(threads) + " threads");

    // From the bytes as they are, without a line buffer, as scrivelle-check
    // reads a file.
    std::unique_ptr<char[]> copy(new char[size]);
    if (size > 1) std::memcpy(copy.get(), data + 1, size - 1);
    const gml::BlockLines block(std::move(copy), size - 1, 1 + data[0] % 3);
    FUZZ_CHECK(block.count() == lines.count());
    FUZZ_CHECK(gml::CheckSyntax(block, threads, 1) == whole, std::to_string(threads) + " threads, bytes");
    return 0;
}

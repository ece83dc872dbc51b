// A script of valid GML, as big as asked: what the syntax check's
// benchmarks check, since the editing benchmarks' script is GML-like but not
// meant to be correct.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// About `size` bytes of GML that Game Maker 8 runs, in lines of 20 to 40
// bytes with LF breaks, the same every time.
std::string ValidGml(std::size_t size);

// A file of that GML in the benchmarks' folder, written the first time it is
// asked for: 1 MiB for 1, else 100 MB (ValidGml(100'000'000)) as many times
// over as `megabytes` holds hundreds.
const std::string& ValidGmlPath(int megabytes);

} // namespace bench

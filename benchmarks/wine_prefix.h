// A Wine prefix of the benchmarks' own, for the start of the Windows program
// under Wine: made on first use (wineboot), with the fonts the program's
// windows name (scripts/wine_fonts.reg), and its Wine server kept running
// from then on, as it runs already for the host (Game Maker) that starts the
// program there. The server ends with the benchmark program.
#pragma once

#include <string>
#include <vector>

namespace bench {

// NAME=VALUE settings for a program started in the prefix; the prefix is
// made at the first call, on the display `display`. Throws when it cannot be.
const std::vector<std::string>& WineEnvironment(const std::string& display);

// The Windows path under which Wine shows a Linux path (Z:\...).
std::string WindowsPath(const std::string& linuxPath);

} // namespace bench

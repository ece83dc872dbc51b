// The script that the benchmarks work on: about 100 MB of GML-like lines
// (20 to 40 bytes each, LF breaks), made by a fixed generator in a temporary
// folder on first use and removed when the program ends.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

const std::string& ScriptPath();
std::size_t ScriptSize();
// The 100 MB script five times over (about 500 MB), made on first use.
const std::string& LargeScriptPath();
// The 100 MB script ten times over (about 1 GB), made on first use.
const std::string& GigabyteScriptPath();
// The first whole lines of the 100 MB script, about 1 MB, made on first use.
const std::string& MegabyteScriptPath();
// An empty script (0 bytes).
const std::string& EmptyScriptPath();
// A path for a benchmark's own file in the same temporary folder.
std::string TempPath(const std::string& name);
// Writes `text` `times` over into the file at `path`, and syncs it, so that
// no write-back of it runs during a later figure.
void WriteFile(const std::string& path, const std::string& text, int times = 1);
// Removes the temporary folder and everything in it.
void RemoveTempFolder();

} // namespace bench

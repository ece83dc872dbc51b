// The program's command line: argument 1 is the script path.
#pragma once

#include <string>

namespace scrivelle {

// Remembers the arguments that the system handed over, already split.
void SetProcessArguments(int argc, char** argv);

// Argument 1 as passed, whatever it looks like (also "-style" or
// "-reverse": no argument is an option), or the empty text when there is
// none. An empty argument does not count, as an empty quoted argument is
// skipped on a raw command line. It is read again on every call; nothing
// keeps a copy.
std::string ScriptPath();

} // namespace scrivelle

// The program's command line: argument 1 is the script path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

// Splits one raw command line into arguments, for systems that hand a
// program its command line as a single text: arguments are separated by runs
// of the characters 1 to 32; a double quote opens or closes a quoted stretch
// in which those characters belong to the argument, and is itself dropped; a
// stretch never closed runs to the end; a backslash is an ordinary character;
// two double quotes where an argument would begin are skipped, so an empty
// quoted argument is no argument.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Remembers the arguments that the system handed over, already split.
void SetProcessArguments(int argc, char** argv);

// Argument 1 as passed, whatever it looks like (also "-style" or
// "-reverse": no argument is an option), or the empty text when there is
// none. An empty argument does not count, as an empty quoted argument is
// skipped on a raw command line. It is read again on every call; nothing
// keeps a copy.
std::string ScriptPath();

} // namespace scrivelle

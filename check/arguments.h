// The program's arguments as the file access takes paths: the system's bytes
// on POSIX systems, UTF-8 on Windows (from the wide command line, since
// main's arguments there are in the ANSI code page, which cannot name every
// file). One file per operating system in platform/.
#pragma once

#include <string>
#include <vector>

namespace scrivelle::check {

// The arguments after the program's name.
std::vector<std::string> Arguments(int argc, char** argv);

} // namespace scrivelle::check

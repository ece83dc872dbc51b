// The arguments on POSIX systems: main's own bytes.
#include "arguments.h"

namespace scrivelle::check {

std::vector<std::string> Arguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

} // namespace scrivelle::check

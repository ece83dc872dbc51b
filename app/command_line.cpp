#include "app/command_line.h"

namespace scrivelle {

namespace {

int gArgc = 0;
char** gArgv = nullptr;

} // namespace

void SetProcessArguments(int argc, char** argv)
{
    gArgc = argc;
    gArgv = argv;
}

std::string ScriptPath()
{
    if (!gArgv) return {};
    // An empty argument is what two double quotes give where an argument
    // would begin, and those are skipped.
    for (int i = 1; i < gArgc && gArgv[i]; ++i)
        if (gArgv[i][0] != '\0') return gArgv[i];
    return {};
}

} // namespace scrivelle

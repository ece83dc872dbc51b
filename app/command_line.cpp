#include "app/command_line.h"

namespace scrivelle {

namespace {

bool isSeparator(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}

int gArgc = 0;
char** gArgv = nullptr;

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view s)
{
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (true) {
        for (;;) {
            while (i < n && isSeparator(s[i])) ++i;
            // An empty quoted argument is skipped like a separator.
            if (i + 1 < n && s[i] == '"' && s[i + 1] == '"') i += 2;
            else break;
        }
        if (i >= n || s[i] == '\0') break;
        std::string arg;
        bool quoted = false;
        while (i < n && s[i] != '\0' && (quoted || !isSeparator(s[i]))) {
            if (s[i] == '"') quoted = !quoted;
            else arg.push_back(s[i]);
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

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

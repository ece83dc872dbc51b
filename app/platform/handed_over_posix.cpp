// The environment on POSIX systems: getenv, then unsetenv. The show
// command comes from the Windows launcher, if it started the program.
#include "app/handed_over.h"

#include <charconv>
#include <cstdlib>

namespace scrivelle::platform {

std::optional<std::string> TakeEnvironmentVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    std::string taken = value;
    ::unsetenv(name);
    return taken;
}

std::optional<int> TakeShowCommand()
{
    const std::optional<std::string> text = TakeEnvironmentVariable("SCRIVELLE_LAUNCHER_SHOW");
    if (!text) return std::nullopt;
    int show = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, show);
    if (error != std::errc() || stop != end || text->empty() || show < 0) return std::nullopt;
    return show;
}

} // namespace scrivelle::platform

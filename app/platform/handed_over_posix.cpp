// The environment on POSIX systems: getenv, then unsetenv.
#include "app/handed_over.h"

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

} // namespace scrivelle::platform

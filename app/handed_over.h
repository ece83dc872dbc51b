// What the process that started the program hands it besides the command
// line, behind one file per system (app/platform/): the variables of the
// environment through which the Windows launcher's shell passes what the
// program needs to know of its host.
#pragma once

#include <optional>
#include <string>

namespace scrivelle::platform {

// The variable's value, taken out of the environment so that nothing the
// program starts inherits it; nothing when it is not set.
std::optional<std::string> TakeEnvironmentVariable(const char* name);

} // namespace scrivelle::platform

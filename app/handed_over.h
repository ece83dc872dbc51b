// What the process that started the program hands it besides the command
// line, behind one file per system (app/platform/): the variables of the
// environment through which the Windows launcher's shell passes what the
// program needs to know of its host, and how the window is to be shown.
#pragma once

#include <optional>
#include <string>

namespace scrivelle::platform {

// The variable's value, taken out of the environment so that nothing the
// program starts inherits it; nothing when it is not set.
std::optional<std::string> TakeEnvironmentVariable(const char* name);

// The show command (as Windows numbers them: 3 SW_SHOWMAXIMIZED, 7
// SW_SHOWMINNOACTIVE, ...) that the process that started the program asked
// its window to be shown with; nothing when it asked for none. On Windows
// the program's own start-up information (GetStartupInfoW, when it has
// STARTF_USESHOWWINDOW); elsewhere the one the Windows launcher's host gave
// the launcher, which its shell hands over (SCRIVELLE_LAUNCHER_SHOW, taken
// out of the environment). Asked once, at the start.
std::optional<int> TakeShowCommand();

} // namespace scrivelle::platform

// The command line on Windows: the script path comes from the wide command
// line that the system keeps for the process (GetCommandLineW), split by the
// program's own rule, which the launcher's split is too (runs of characters
// 1 to 32 separate, double quotes group and are dropped, no escape
// character), and reaches the core as UTF-8. main's arguments are in the
// ANSI code page, which cannot hold every name, and are split by other rules.
#include "app/command_line.h"

#include "core/platform/wide_text.h"

extern "C" {
#include "launcher/arguments.h"
}

#include <cstdlib>
#include <memory>

namespace scrivelle {

void SetProcessArguments(int, char**) {}

std::string ScriptPath()
{
    const std::unique_ptr<wchar_t, decltype(&std::free)> script(script_argument(GetCommandLineW()), &std::free);
    if (!script) return {};
    return ToUtf8(script.get());
}

} // namespace scrivelle

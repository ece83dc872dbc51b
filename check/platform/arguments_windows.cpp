// The arguments on Windows: the wide command line split by the system's
// rules for a program's arguments (CommandLineToArgvW, as the C runtime
// splits them), each in UTF-8.
#include "arguments.h"

#include "core/platform/wide_text.h"

#include <shellapi.h>

namespace scrivelle::check {

std::vector<std::string> Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + 1, argv + argc); // out of memory, most likely
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i) out.push_back(ToUtf8(wide[i]));
    ::LocalFree(wide);
    return out;
}

} // namespace scrivelle::check

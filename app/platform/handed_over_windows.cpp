// The environment on Windows: the wide variables of the process, in UTF-8
// as the rest of the program takes text there; the show command from the
// process's start-up information.
#include "app/handed_over.h"

#include "core/platform/wide_text.h"

#include <vector>

namespace scrivelle::platform {

std::optional<std::string> TakeEnvironmentVariable(const char* name)
{
    std::wstring wideName;
    if (!ToWide(name, wideName) || wideName.empty()) return std::nullopt;
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> value(size);
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    if (length >= size) return std::nullopt;
    SetEnvironmentVariableW(wideName.c_str(), nullptr);
    return ToUtf8(value.data(), length);
}

std::optional<int> TakeShowCommand()
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    GetStartupInfoW(&si);
    if (!(si.dwFlags & STARTF_USESHOWWINDOW)) return std::nullopt;
    return int(si.wShowWindow);
}

} // namespace scrivelle::platform

// The environment on Windows: the wide variables of the process, in UTF-8
// as the rest of the program takes text there; the show command from the
// process's start-up information.
#include "app/handed_over.h"

#include <windows.h>

#include <vector>

namespace scrivelle::platform {

std::optional<std::string> TakeEnvironmentVariable(const char* name)
{
    std::vector<wchar_t> wideName(std::size_t(MultiByteToWideChar(CP_UTF8, 0, name, -1, nullptr, 0)) + 1);
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wideName.data(), int(wideName.size()));
    const DWORD size = GetEnvironmentVariableW(wideName.data(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::vector<wchar_t> value(size);
    const DWORD length = GetEnvironmentVariableW(wideName.data(), value.data(), size);
    if (length >= size) return std::nullopt;
    SetEnvironmentVariableW(wideName.data(), nullptr);
    if (length == 0) return std::string();
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, value.data(), int(length), nullptr, 0, nullptr, nullptr);
    std::string taken(std::size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, value.data(), int(length), taken.data(), bytes, nullptr, nullptr);
    return taken;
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

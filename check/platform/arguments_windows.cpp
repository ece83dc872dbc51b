// The arguments on Windows: the wide command line split by the system's
// rules for a program's arguments (CommandLineToArgvW, as the C runtime
// splits them), each in UTF-8.
#include "arguments.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

namespace scrivelle::check {

namespace {

std::string Utf8(const wchar_t* wide)
{
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string utf8(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.pop_back(); // the terminating NUL
    return utf8;
}

} // namespace

std::vector<std::string> Arguments(int argc, char** argv)
{
    int count = 0;
    wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv + 1, argv + argc); // out of memory, most likely
    std::vector<std::string> out;
    for (int i = 1; i < count; ++i) out.push_back(Utf8(wide[i]));
    ::LocalFree(wide);
    return out;
}

} // namespace scrivelle::check

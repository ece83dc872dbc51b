// Text between the program's UTF-8 and the UTF-16 of the Windows calls, for
// the Windows files of the program, the core and the command-line check.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cwchar>
#include <string>

namespace scrivelle {

// The UTF-8 text as UTF-16; false when it is not UTF-8.
inline bool ToWide(const std::string& utf8, std::wstring& wide)
{
    wide.clear();
    if (utf8.empty()) return true;
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
    if (n <= 0) return false;
    wide.resize(std::size_t(n));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), n) == n;
}

// The `size` UTF-16 units at `wide` as UTF-8.
inline std::string ToUtf8(const wchar_t* wide, std::size_t size)
{
    if (size == 0) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, int(size), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string utf8(std::size_t(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, int(size), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

// The same up to the terminating NUL.
inline std::string ToUtf8(const wchar_t* wide) { return ToUtf8(wide, std::wcslen(wide)); }

} // namespace scrivelle

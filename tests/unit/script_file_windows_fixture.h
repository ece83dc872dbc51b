// Helpers for the script file tests of Windows: paths as the system's wide
// ones, handles that the test holds as another program would, attributes,
// and the messages of failures with the system's texts.
#pragma once

#include "script_file_fixture.h"

#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace scrivelle::script_fixture {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The UTF-8 path as the system's wide one, converted by the standard
// library.
inline std::wstring Wide(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

inline std::string Utf8(const fs::path& p)
{
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The UTF-8 names in a folder given in UTF-8.
inline std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> out;
    for (auto& e : fs::directory_iterator(fs::path(Wide(folder)))) out.insert(Utf8(e.path().filename()));
    return out;
}

// A handle the test holds, closed when it goes out of scope.
struct Held {
    HANDLE h;
    explicit Held(HANDLE handle) : h(handle) {}
    ~Held()
    {
        if (h != INVALID_HANDLE_VALUE && h != nullptr) ::CloseHandle(h);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

// Opens the file as another program would.
inline HANDLE Open(const std::string& path, DWORD access, DWORD share)
{
    return ::CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

inline DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()); }

// The message of a failure to open or create the file, with the system's
// text for the code.
inline std::string Failed(const char* what, const std::string& path, DWORD code)
{
    return std::string(what) + " \"" + path + "\". " + SystemErrorText(SystemError(code));
}

inline bool UnderWine() { return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The text that the tests save: "new" and "text" on two lines.
inline const LineBuffer kNewText = BufferOf({"new", "text"});

inline void SaveNewText(const std::string& path, bool sync = true)
{
    WriteScriptFile(kNewText, LineBreakStyle::CrLf, path, SaveOptions{.sync = sync});
}

} // namespace scrivelle::script_fixture

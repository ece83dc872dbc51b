// Script files on Windows: reading a whole file, and the sound save.
//
// Paths come as UTF-8 and go to the system's wide-character calls; the
// system's texts come back as UTF-8.
//
// Only a file on a disk is read: a pipe could keep the window waiting for a
// writer, a device could fill the memory without end. A read lets other
// programs read, write, rename and delete the file meanwhile, so that it
// never makes another program's save fail, not even one that moves a new
// file over the script as this program's save does.
//
// A save never destroys the old script. Where it can, it writes a new,
// hidden file beside it and moves that over the old one only once every
// byte is written (and, when asked, on the disk), so a full disk or a crash
// leaves the old file whole. The new file gets the old one's attributes. A
// read-only script is refused, as opening it for writing would be. Where a
// move would not keep the script the file it was (it has a second name) or
// cannot be made (the folder refuses new files or the move, another program
// has the file open), the save writes into the script itself, but only once
// the room for the new text is there and a whole copy of it is on the disk,
// so a full disk still leaves the old text and a failure part way the
// copy. A script that another program holds open without letting it be
// deleted is refused: that program expects the file to stay where it is.
// Pipes and devices named as such (\\.\pipe\..., NUL, COM1) are written
// directly, and a pipe that takes nothing for a second fails the write.
//
// The copy of the text that a write in place makes first has a name
// nobody can foresee and is made anew, so that no file another user put
// there can block it or be written over by it; it goes beside the script,
// or into the user's folder for temporary files.
#define _CRT_RAND_S // rand_s: the system's random source
#include "core/failure.h"
#include "core/file_access.h"
#include "core/platform/kept_copies.h"
#include "core/platform/wide_text.h"
#include "core/system_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace scrivelle {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Closes the handle when it goes out of scope.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    explicit Handle(HANDLE handle) : h(handle) {}
    ~Handle()
    {
        if (*this) ::CloseHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    explicit operator bool() const { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    // Closes now, reporting whether the system accepted it.
    bool close()
    {
        const HANDLE handle = h;
        h = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }
};

// The path made absolute by the system; empty when it cannot be (the empty
// path).
std::wstring fullPathOf(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(path.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (n == 0) return {};
        if (n < full.size()) {
            full.resize(n);
            return full;
        }
        full.resize(n);
    }
}

// A name in the system's device space that is not a drive's file: a pipe
// (\\.\pipe\name), a device (\\.\NUL, which "NUL" and "COM1" become) or a
// whole volume.
bool isDeviceName(const std::wstring& full)
{
    if (full.rfind(L"\\\\.\\", 0) != 0) return false;
    const bool driveFile = full.size() > 6 && full[5] == L':' && full[6] == L'\\';
    return !driveFile;
}

// The folder part of the path, with its separator; empty when there is
// none.
std::wstring folderOf(const std::wstring& path)
{
    const std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut + 1);
}

// The reason of the call that just failed, for its failure; a write fault
// where the call left none.
SystemError lastError()
{
    const DWORD e = ::GetLastError();
    return SystemError(e != 0 ? e : DWORD(ERROR_WRITE_FAULT));
}

// The most one ReadFile or WriteFile call moves.
constexpr std::size_t kChunk = std::size_t(1) << 30;

bool writeAll(HANDLE h, const char* p, std::size_t n)
{
    while (n > 0) {
        DWORD written = 0;
        if (!::WriteFile(h, p, DWORD(std::min(n, kChunk)), &written, nullptr) || written == 0) return false;
        p += written;
        n -= written;
    }
    return true;
}

// Writes everything the source produces into h.
bool writeSource(HANDLE h, const ByteSource& source)
{
    return source([h](std::string_view bytes) { return writeAll(h, bytes.data(), bytes.size()); });
}

// How long a pipe or a device that takes no more bytes is waited for
// before the write fails, and the bytes it is given at a time.
constexpr DWORD kStallMilliseconds = 1000;
constexpr std::size_t kDeviceChunk = 4096;

// Writes into a pipe or a device opened for overlapped writes, waiting at
// most kStallMilliseconds for each run of bytes to go.
bool writeAllWaiting(HANDLE h, HANDLE event, const char* p, std::size_t n)
{
    while (n > 0) {
        OVERLAPPED ov{};
        ov.hEvent = event;
        DWORD written = 0;
        if (!::WriteFile(h, p, DWORD(std::min(n, kDeviceChunk)), nullptr, &ov)) {
            if (::GetLastError() != ERROR_IO_PENDING) return false;
            if (::WaitForSingleObject(event, kStallMilliseconds) != WAIT_OBJECT_0) {
                ::CancelIoEx(h, &ov);
                ::GetOverlappedResult(h, &ov, &written, TRUE);
                ::SetLastError(ERROR_TIMEOUT); // it took nothing for that long
                return false;
            }
        }
        if (!::GetOverlappedResult(h, &ov, &written, TRUE) || written == 0) return false;
        p += written;
        n -= written;
    }
    return true;
}

// A pipe or a device takes the bytes as they come; it has no length to cut
// and nothing to put on a disk. A pipe without a reader fails at once.
void writeToDevice(const std::string& given, const std::wstring& device, const ByteSource& source)
{
    Handle f(::CreateFileW(device.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr));
    if (!f) FailCreate(given, SystemError(::GetLastError()));
    Handle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event) FailWrite(lastError());
    const bool ok = source([&](std::string_view bytes) {
        return writeAllWaiting(f.h, event.h, bytes.data(), bytes.size());
    });
    if (!ok) FailWrite(lastError());
    if (!f.close()) FailWrite(lastError());
}

// Makes sure that the open file can take `size` bytes from its start before
// any of them is written, without changing its content or its length.
// Where the file system can reserve the room it does so; where it cannot,
// the free space of the folder's disk is checked instead, and a disk that
// tells nothing of its free space is trusted.
bool reserveRoom(HANDLE h, const std::wstring& folder, std::uint64_t size)
{
    FILE_STANDARD_INFO st;
    if (!::GetFileInformationByHandleEx(h, FileStandardInfo, &st, sizeof st)) return true;
    const std::uint64_t held = std::uint64_t(st.AllocationSize.QuadPart);
    if (size <= held) return true;
    // Only a reservation beyond the end leaves the old content as it is; a
    // smaller one would cut the file.
    if (size > std::uint64_t(st.EndOfFile.QuadPart)) {
        FILE_ALLOCATION_INFO more;
        more.AllocationSize.QuadPart = LONGLONG(size);
        if (::SetFileInformationByHandle(h, FileAllocationInfo, &more, sizeof more)) return true;
        const DWORD err = ::GetLastError();
        if (err == ERROR_DISK_FULL || err == ERROR_HANDLE_DISK_FULL) return false;
    }

    // No reservation here: compare what the file still needs with what is
    // free for this user.
    ULARGE_INTEGER available;
    if (!::GetDiskFreeSpaceExW(folder.empty() ? nullptr : folder.c_str(), &available, nullptr, nullptr)) return true;
    return size - held <= available.QuadPart;
}

// Six letters and digits from the system's random source, for names that
// nobody can foresee.
std::wstring unforeseeable()
{
    static constexpr wchar_t kSigns[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring name;
    for (int i = 0; i < 6; ++i) {
        unsigned v = 0;
        if (::rand_s(&v) != 0) v = unsigned(::GetTickCount()) * 2654435761u + unsigned(i);
        name += kSigns[v % (sizeof kSigns / sizeof kSigns[0] - 1)];
    }
    return name;
}

// Removes the temporary files of earlier saves of `base` in the folder
// (given with its separator) whose process no longer runs: a save that was
// ended part way leaves its file behind. Files of a process that still runs
// stay, and so do files whose names tell no process.
void removeLeftovers(const std::wstring& folder, const std::wstring& base)
{
    const std::wstring prefix = L"." + base + L".save-";
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    const DWORD self = ::GetCurrentProcessId();
    do {
        const std::wstring name = found.cFileName;
        if (name.size() <= prefix.size() || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const std::wstring rest = name.substr(prefix.size());
        const std::size_t dash = rest.find(L'-');
        if (dash == 0 || dash == std::wstring::npos || dash > 10) continue;
        if (rest.substr(0, dash).find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        // Ten digits can be more than a process number holds: such a name
        // tells no process.
        std::uint64_t number = 0;
        for (std::size_t i = 0; i < dash; ++i) number = number * 10 + std::uint64_t(rest[i] - L'0');
        if (number == 0 || number > 0xFFFFFFFFu || DWORD(number) == self) continue;
        const DWORD pid = DWORD(number);
        const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process) {
            ::CloseHandle(process);
            continue;
        }
        // Only a process that is not there at all counts as gone.
        if (::GetLastError() != ERROR_INVALID_PARAMETER) continue;
        // A save that still writes it holds it open without sharing.
        ::DeleteFileW((folder + name).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The name of the file itself, within the systems' limits on name length
// (255 UTF-16 units or 255 bytes of UTF-8) once the save's own names are
// made from it, and with its surrogate pairs whole.
std::wstring baseOf(const std::wstring& target, const std::wstring& folder)
{
    std::wstring base = target.substr(folder.size(), 80);
    if (!base.empty() && base.back() >= 0xD800 && base.back() <= 0xDBFF) base.pop_back();
    return base;
}

// Creates a new hidden file with a name of its own in `folder` (given with
// its separator), named after `base` and this process (once the left-overs
// of ended saves of it are removed); an invalid handle and the error in
// GetLastError() when that is refused.
HANDLE createTempIn(const std::wstring& folder, const std::wstring& base, std::wstring& name)
{
    removeLeftovers(folder, base);
    const std::wstring prefix = folder + L"." + base + L".save-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + unforeseeable();
        const HANDLE h = ::CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE || (::GetLastError() != ERROR_FILE_EXISTS &&
                                          ::GetLastError() != ERROR_ALREADY_EXISTS))
            return h;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The same, beside `target`.
HANDLE createTemp(const std::wstring& target, std::wstring& name)
{
    const std::wstring folder = folderOf(target);
    return createTempIn(folder, baseOf(target, folder), name);
}

// A copy of a text, made by this run: where it is and which file it is.
struct CopyMade {
    std::wstring path;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

// Which file the handle is: its volume and its number on it.
bool fileNumber(HANDLE h, std::uint64_t& volume, std::uint64_t& index)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) return false;
    volume = info.dwVolumeSerialNumber;
    index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

// Removes a copy that this run made, while its name still holds that file.
void removeOwnCopy(const CopyMade& copy)
{
    Handle h(::CreateFileW(copy.path.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    std::uint64_t volume = 0, index = 0;
    if (!h || !fileNumber(h.h, volume, index) || volume != copy.volume || index != copy.index) return;
    FILE_DISPOSITION_INFO gone{TRUE};
    ::SetFileInformationByHandle(h.h, FileDispositionInfo, &gone, sizeof gone);
}

// Why a folder took no copy: the system's reason, whether the copy's file
// was made there at all (its bytes then failed), and the name it would
// have had.
struct CopyRefused {
    DWORD error = 0;
    bool made = false;
    std::wstring name;
};

// Makes a copy of the text in `folder` (with its separator): the whole text
// written and flushed under a temporary name, then moved over an empty file
// of its own made under the copy's name (NAME.unsaved-PID-XXXXXX, made only
// where nothing is there, another name tried otherwise), so that no file
// that is there already is written over, and a file of that name is whole
// or empty. False, with nothing left behind, when the folder refused or
// failed; `why` tells the reason.
bool copyInto(const std::wstring& folder, const std::wstring& base, const ByteSource& source, CopyMade& made,
              CopyRefused& why)
{
    const std::wstring stem = folder + base + L".unsaved-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    why = {0, false, stem + unforeseeable()};
    std::wstring tempName;
    Handle f(createTempIn(folder, base, tempName));
    if (!f) {
        why.error = ::GetLastError();
        return false;
    }
    why.made = true;
    const auto refuse = [&](DWORD error) {
        why.error = error != 0 ? error : DWORD(ERROR_WRITE_FAULT);
        if (f) f.close();
        ::DeleteFileW(tempName.c_str());
        return false;
    };
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    std::uint64_t volume = 0, index = 0;
    if (!writeSource(f.h, source) || !::SetFileInformationByHandle(f.h, FileBasicInfo, &basic, sizeof basic) ||
        !::FlushFileBuffers(f.h) || !fileNumber(f.h, volume, index))
        return refuse(::GetLastError());
    if (!f.close()) return refuse(::GetLastError());
    std::wstring name;
    HANDLE taken = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && taken == INVALID_HANDLE_VALUE; ++attempt) {
        name = stem + unforeseeable();
        taken = ::CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD err = ::GetLastError();
        if (taken == INVALID_HANDLE_VALUE && err != ERROR_FILE_EXISTS && err != ERROR_ALREADY_EXISTS) break;
    }
    if (taken == INVALID_HANDLE_VALUE) return refuse(::GetLastError());
    CopyMade empty{name};
    const bool known = fileNumber(taken, empty.volume, empty.index);
    ::CloseHandle(taken);
    if (!::MoveFileExW(tempName.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD err = ::GetLastError();
        if (known) removeOwnCopy(empty);
        return refuse(err);
    }
    made = {name, volume, index};
    return true;
}

// Writes the whole text to a copy of its own for `target` (see SaveCopy):
// beside it, or, where that folder refuses it, in the user's folder for
// temporary files; both are on a disk. Fails with FailCreate (naming the
// copy beside the target) or FailCopyWrite, with the reason the target's
// own folder gave.
CopyMade writeCopy(const std::wstring& target, const ByteSource& source)
{
    const std::wstring beside = folderOf(target);
    const std::wstring base = baseOf(target, beside);
    CopyMade made;
    CopyRefused besideWhy, elsewhereWhy;
    if (copyInto(beside, base, source, made, besideWhy)) return made;
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    if (n > 0 && n <= MAX_PATH && copyInto(std::wstring(temp, n), base, source, made, elsewhereWhy)) return made;
    if (besideWhy.made) FailCopyWrite(SystemError(besideWhy.error));
    FailCreate(ToUtf8(besideWhy.name.data(), besideWhy.name.size()), SystemError(besideWhy.error));
}

// The file whose whole text a kept copy holds: its path, volume and number.
using FileKey = std::tuple<std::wstring, std::uint64_t, std::uint64_t>;
KeptCopies<FileKey, CopyMade, removeOwnCopy> gKept;

// Writes into the open script itself, for a script that a move would not
// keep what it was or cannot replace: first the room for the new text, then
// a whole copy of it, then the text, then the file is cut to the new length
// and the copy goes. A write that stops part way keeps the copy, which holds
// the file's whole text until a later write is done.
void writeInPlace(Handle& f, const ByteCount& countBytes, const ByteSource& source, const std::wstring& folder,
                  const std::wstring& target, bool sync)
{
    std::uint64_t volume = 0, index = 0;
    fileNumber(f.h, volume, index);
    const FileKey file{target, volume, index};
    const std::uint64_t size = countBytes();
    if (!reserveRoom(f.h, folder, size)) {
        // An earlier write of this run that stopped part way: the file may
        // hold no whole text, the copy does.
        const std::wstring kept = gKept.find(file);
        if (!kept.empty()) FailWriteKeptCopy(ToUtf8(kept.data(), kept.size()), ERROR_DISK_FULL);
        FailWrite(ERROR_DISK_FULL);
    }
    const CopyMade copy = writeCopy(target, source);
    const std::string shown = ToUtf8(copy.path.data(), copy.path.size());
    try {
        const LARGE_INTEGER start{};
        FILE_END_OF_FILE_INFO end;
        end.EndOfFile.QuadPart = LONGLONG(size);
        const bool ok = ::SetFilePointerEx(f.h, start, nullptr, FILE_BEGIN) && writeSource(f.h, source) &&
                        ::SetFileInformationByHandle(f.h, FileEndOfFileInfo, &end, sizeof end) &&
                        (!sync || ::FlushFileBuffers(f.h));
        const SystemError error = ok ? 0 : lastError();
        if (!ok || !f.close()) {
            gKept.keep(file, copy);
            FailWriteKeptCopy(shown, ok ? lastError() : error);
        }
    } catch (const Failure&) {
        throw;
    } catch (...) {
        gKept.keep(file, copy);
        throw;
    }
    removeOwnCopy(copy);
    gKept.drop(file);
}

FileIdentity identityOf(HANDLE h)
{
    FileIdentity id;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) return id;
    id.present = true;
    id.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    id.modified = std::int64_t((std::uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                               info.ftLastWriteTime.dwLowDateTime) *
                  100;
    // The change time, which no program sets back, tells a rewrite that
    // put the last write time back.
    FILE_BASIC_INFO basic;
    if (::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        id.changed = std::int64_t(basic.ChangeTime.QuadPart) * 100;
    return id;
}

// The attributes that a new file takes over from the script it replaces,
// with "changed since the last backup" set, as every write sets it.
DWORD keptAttributes(const BY_HANDLE_FILE_INFORMATION* old)
{
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                            FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
    return (old ? old->dwFileAttributes & kKept : 0) | FILE_ATTRIBUTE_ARCHIVE;
}

// Writes a new file beside the target and moves it over the target (old is
// null when there is none). Returns false, with the new file gone again,
// where the folder refuses the new file or the move; the caller then writes
// in place.
bool replaceByMove(const ByteSource& source, const std::string& given, const std::wstring& target,
                   const BY_HANDLE_FILE_INFORMATION* old, bool sync)
{
    std::wstring tempName;
    Handle f(createTemp(target, tempName));
    if (!f) {
        const DWORD err = ::GetLastError();
        // The folder refuses a new file, but the file itself may be written.
        if ((err == ERROR_ACCESS_DENIED || err == ERROR_WRITE_PROTECT) && old) return false;
        FailCreate(given, SystemError(err));
    }

    // From here on a failure removes the new file and leaves the old one.
    struct Discard {
        Handle& file;
        const std::wstring& name;
        bool keep = false;
        ~Discard()
        {
            if (keep) return;
            if (file) file.close();
            ::DeleteFileW(name.c_str());
        }
    } discard{f, tempName};

    if (!writeSource(f.h, source)) FailWrite(lastError());
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = keptAttributes(old);
    if (!::SetFileInformationByHandle(f.h, FileBasicInfo, &basic, sizeof basic)) FailWrite(lastError());
    if (sync && !::FlushFileBuffers(f.h)) FailWrite(lastError());
    if (!f.close()) FailWrite(lastError());
    const DWORD how = MOVEFILE_REPLACE_EXISTING | (sync ? MOVEFILE_WRITE_THROUGH : 0);
    if (::MoveFileExW(tempName.c_str(), target.c_str(), how)) {
        discard.keep = true;
        return true;
    }
    if (!old) FailWrite(lastError());
    return false;
}

} // namespace

const SystemError kFileTooLarge = ERROR_FILE_TOO_LARGE;
const SystemError kOutOfMemory = ERROR_NOT_ENOUGH_MEMORY;

FileIdentity IdentityAt(const std::string& path, SystemError* error)
{
    std::wstring wide;
    if (!ToWide(path, wide)) {
        if (error) *error = ERROR_NO_UNICODE_TRANSLATION;
        return {};
    }
    Handle f(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!f) {
        if (error) *error = SystemError(::GetLastError());
        return {};
    }
    return identityOf(f.h);
}

ResolvedFile ResolveFile(const std::string& path)
{
    ResolvedFile found{FullPath(path), {}};
    std::wstring wide;
    if (!ToWide(path, wide)) return found;
    Handle f(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!f) return found;
    found.identity = identityOf(f.h);
    // Where a link led elsewhere, the file's identity is not that of the
    // path's own entry; a close then asks before writing.
    if (!(IdentityAt(found.path) == found.identity)) found.identity.device = found.identity.inode = 0;
    return found;
}

std::string SaveCopy(const std::string& path, const ByteSource& source)
{
    std::wstring wide;
    if (!ToWide(path, wide)) FailCreate(path, ERROR_NO_UNICODE_TRANSLATION);
    std::wstring target = fullPathOf(wide);
    if (target.empty()) target = wide;
    const std::wstring copy = writeCopy(target, source).path;
    return ToUtf8(copy.data(), copy.size());
}

std::string SaveLooseCopy(const std::string& name, const ByteSource& source)
{
    std::wstring base;
    if (!ToWide(name, base)) FailCreate(name, ERROR_NO_UNICODE_TRANSLATION);
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) FailCreate(name, SystemError(::GetLastError()));
    CopyMade made;
    CopyRefused why;
    if (!copyInto(std::wstring(temp, n), base, source, made, why)) {
        if (why.made) FailCopyWrite(SystemError(why.error));
        FailCreate(ToUtf8(why.name.data(), why.name.size()), SystemError(why.error));
    }
    return ToUtf8(made.path.data(), made.path.size());
}

std::string FullPath(const std::string& path)
{
    std::wstring wide;
    if (!ToWide(path, wide)) return path;
    std::wstring full = fullPathOf(wide);
    if (full.empty()) return path;
    // "." and "dir\" name the folder itself: no separator after its name,
    // but a drive's root keeps its own.
    if (full.size() > 1 && (full.back() == L'\\' || full.back() == L'/') && full[full.size() - 2] != L':') {
        full.pop_back();
    }
    return ToUtf8(full.data(), full.size());
}

std::string SystemErrorText(SystemError code)
{
    wchar_t* message = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        DWORD(code), 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    std::string text = n > 0 ? ToUtf8(message, n) : "Unknown error " + std::to_string(DWORD(code));
    if (message) ::LocalFree(message);
    return TrimmedSystemText(std::move(text));
}

FileBytes ReadWholeFile(const std::string& path)
{
    std::wstring wide;
    if (!ToWide(path, wide)) FailOpen(path, ERROR_NO_UNICODE_TRANSLATION);
    // A pipe or a device named as such is refused before it is opened, so
    // that opening it does nothing to its other end; what is opened is
    // checked again. A folder does not open as a file.
    if (isDeviceName(fullPathOf(wide))) FailOpen(path, ERROR_NOT_SUPPORTED);
    Handle f(::CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!f) FailOpen(path, SystemError(::GetLastError()));
    if (::GetFileType(f.h) != FILE_TYPE_DISK) FailOpen(path, ERROR_NOT_SUPPORTED);
    LARGE_INTEGER length;
    if (!::GetFileSizeEx(f.h, &length)) FailOpen(path, SystemError(::GetLastError()));

    // Read in one go; a file that grows meanwhile until it reports its end.
    const std::size_t capacity = std::size_t(length.QuadPart);
    FileBytes bytes{std::unique_ptr<char[]>(new (std::nothrow) char[capacity + 1]), 0};
    if (!bytes.data) FailOpen(path, ERROR_NOT_ENOUGH_MEMORY);
    ReadToEnd(bytes, capacity, [&](char* into, std::size_t room, std::size_t) {
        DWORD n = 0;
        if (!::ReadFile(f.h, into, DWORD(std::min(room, kChunk)), &n, nullptr)) {
            FailOpen(path, SystemError(::GetLastError()));
        }
        return std::size_t(n);
    });
    return bytes;
}

FileBytes ReadStandardInput()
{
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (in == INVALID_HANDLE_VALUE || in == nullptr) FailReadInput(ERROR_INVALID_HANDLE);
    // A file's size is known; a pipe's block grows as it is read.
    LARGE_INTEGER length;
    const bool file = ::GetFileType(in) == FILE_TYPE_DISK && ::GetFileSizeEx(in, &length);
    const std::size_t capacity = file ? std::size_t(length.QuadPart) : (std::size_t(64) << 10) - 1;
    FileBytes bytes;
    bytes.data.reset(new char[capacity + 1]);
    ReadToEnd(bytes, capacity, [in](char* into, std::size_t room, std::size_t) {
        DWORD n = 0;
        if (!::ReadFile(in, into, DWORD(std::min(room, kChunk)), &n, nullptr)) {
            const DWORD err = ::GetLastError();
            // The writer of a pipe closed its end: the input's end.
            if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return std::size_t(0);
            FailReadInput(SystemError(err));
        }
        return std::size_t(n);
    });
    return bytes;
}

namespace {

// The kind of a folder's entry from its attributes and, for a reparse
// point, its tag: a symbolic link or a junction is a link, other reparse
// points (files kept in the cloud, say) are what they hold.
FileKind kindOf(const WIN32_FIND_DATAW& found)
{
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT))
        return FileKind::Link;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Folder;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
    return FileKind::File;
}

} // namespace

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, SystemError& error)
{
    std::wstring wide;
    if (!ToWide(folder, wide)) {
        error = ERROR_NO_UNICODE_TRANSLATION;
        return false;
    }
    // What is there is asked first, so that a search that finds nothing (on
    // an empty drive's root) is told from a folder that is not there, and a
    // file is refused as a folder.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = attributes == INVALID_FILE_ATTRIBUTES ? SystemError(::GetLastError()) : ERROR_DIRECTORY;
        return false;
    }
    if (!wide.empty() && wide.back() != L'\\' && wide.back() != L'/' && wide.back() != L':') wide += L'\\';
    wide += L'*';
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(wide.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                                             FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        error = SystemError(::GetLastError());
        // A drive's root may hold no entry at all, not even "." and "..".
        if (error == ERROR_FILE_NOT_FOUND) error = 0;
        return error == 0;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        entries.push_back(FolderEntry{ToUtf8(name.data(), name.size()), kindOf(found)});
    } while (::FindNextFileW(search, &found));
    error = SystemError(::GetLastError());
    ::FindClose(search);
    if (error == ERROR_NO_MORE_FILES) error = 0;
    return error == 0;
}

RealFile RealPath(const std::string& path, SystemError* error)
{
    const auto fail = [&](DWORD err) {
        if (error) *error = SystemError(err);
        return RealFile{};
    };
    std::wstring wide;
    if (!ToWide(path, wide)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    // A pipe or a device is not opened: nothing but its name is needed.
    const std::wstring full = fullPathOf(wide);
    if (isDeviceName(full)) return RealFile{ToUtf8(full.data(), full.size()), FileKind::Other};
    Handle f(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!f) return fail(::GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(f.h, &info)) return fail(::GetLastError());
    std::wstring real(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(f.h, real.data(), DWORD(real.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return fail(::GetLastError());
        if (n < real.size()) {
            real.resize(n);
            break;
        }
        real.resize(n);
    }
    // "\\?\C:\dir" as "C:\dir", "\\?\UNC\server\share" as "\\server\share".
    if (real.rfind(L"\\\\?\\UNC\\", 0) == 0) real.replace(0, 8, L"\\\\");
    else if (real.rfind(L"\\\\?\\", 0) == 0) real.erase(0, 4);
    const FileKind kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder
                          : ::GetFileType(f.h) == FILE_TYPE_DISK             ? FileKind::File
                                                                             : FileKind::Other;
    return RealFile{ToUtf8(real.data(), real.size()), kind};
}

std::string PathInFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '\\' || last == '/' || last == ':' ? folder + name : folder + '\\' + name;
}

bool IsWithinFolder(const std::string& path, const std::string& folder)
{
    if (path.compare(0, folder.size(), folder) != 0) return false;
    if (path.size() == folder.size()) return true;
    const char last = folder.empty() ? '\0' : folder.back();
    return last == '\\' || last == '/' || path[folder.size()] == '\\' || path[folder.size()] == '/';
}

namespace {

void saveWholeFile(const std::string& path, const ByteCount& size, const ByteSource& source, bool sync);

} // namespace

void SaveWholeFile(const std::string& path, const ByteCount& size, const ByteSource& source, bool sync,
                   FileIdentity* written)
{
    // A pipe or a device is not opened more than the write opens it.
    std::wstring wide;
    if (ToWide(path, wide) && isDeviceName(fullPathOf(wide))) {
        saveWholeFile(path, size, source, sync);
        return;
    }
    const FileIdentity before = IdentityAt(path);
    try {
        saveWholeFile(path, size, source, sync);
    } catch (...) {
        const FileIdentity after = IdentityAt(path);
        if (written && after.present && !(after == before)) *written = after;
        throw;
    }
    if (written) *written = IdentityAt(path);
}

namespace {

void saveWholeFile(const std::string& path, const ByteCount& size, const ByteSource& source, bool sync)
{
    std::wstring wide;
    if (!ToWide(path, wide)) FailCreate(path, ERROR_NO_UNICODE_TRANSLATION);
    std::wstring target = fullPathOf(wide);
    if (target.empty()) target = wide;
    if (isDeviceName(target)) {
        writeToDevice(path, target, source);
        return;
    }

    // Opening the script for writing tells whether it may be written (a
    // folder, another program's lock or the access list may refuse it).
    const auto openScript = [&] {
        return ::CreateFileW(target.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    Handle script(openScript());
    if (!script) {
        const DWORD err = ::GetLastError();
        if (err != ERROR_FILE_NOT_FOUND) FailCreate(path, SystemError(err));
        replaceByMove(source, path, target, nullptr, sync);
        return;
    }
    if (::GetFileType(script.h) != FILE_TYPE_DISK) {
        // A device reached through a disk's name (as Wine shows the host's
        // devices) takes the bytes itself.
        if (!writeSource(script.h, source)) FailWrite(lastError());
        if (!script.close()) FailWrite(lastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(script.h, &info)) FailCreate(path, SystemError(::GetLastError()));
    // A read-only file is not replaced either, just as opening it for
    // writing fails.
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) FailCreate(path, ERROR_ACCESS_DENIED);

    // A move would part a script from its other names.
    if (info.nNumberOfLinks <= 1) {
        {
            // A program that holds the script open without letting it be
            // deleted keeps it from being replaced, and from being written.
            Handle deletable(::CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!deletable && ::GetLastError() == ERROR_SHARING_VIOLATION) FailCreate(path, ERROR_SHARING_VIOLATION);
        }
        // The move needs the script closed; should it fail, the script is
        // opened again to be written in place.
        script.close();
        if (replaceByMove(source, path, target, &info, sync)) return;
        script.h = openScript();
        if (!script) FailCreate(path, SystemError(::GetLastError()));
    }
    writeInPlace(script, size, source, folderOf(target), target, sync);
}

} // namespace

} // namespace scrivelle

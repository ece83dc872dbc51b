// The system's side of script files: reading a whole file or standard
// input, saving a file soundly (a new file renamed over the old one, or a
// write in place once a whole copy of the new text is on the disk and the
// room for it is taken), and listing a folder's scripts' names and finding
// where a path really leads. Each operating system has its own
// implementation in platform/; what is read and written, and the failure
// messages, stay with the script file format (script_file.cpp).
//
// Paths are the system's bytes on POSIX systems and UTF-8 on Windows, where
// they go to the system's wide-character calls; bytes that are not UTF-8
// name no file there. The system's texts come in the same encoding.
#pragma once

#include "core/line_scan.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

// An error of the system: an errno value on POSIX systems, a GetLastError()
// value on Windows.
using SystemError = int;

// The path made absolute against the current directory, without touching
// the file system, as failure messages show it.
std::string FullPath(const std::string& path);
// The system's text for the error, without trailing blanks, line breaks and
// full stops.
std::string SystemErrorText(SystemError code);

// The system's error for a file too big to be taken in ("File too large").
extern const SystemError kFileTooLarge;
// The system's error for memory that cannot be had ("Cannot allocate memory").
extern const SystemError kOutOfMemory;

// What tells a file from another one, and one state of it from the next:
// the file system and the file's number on it, its size, the time its
// content was last modified and the time anything of it last changed (which
// no program can set back, so that a rewrite that keeps the size and puts
// the modification time back still shows). Two identities are equal when
// the same file is there, unchanged.
struct FileIdentity {
    bool present = false; // something is at the path
    bool link = false; // a symbolic link, not a file
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0; // nanoseconds: content, name, mode, owner or attributes
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What is at the path now; a symbolic link at its end is not followed but
// told as one. Nothing present when there is nothing there or it cannot be
// told; `error` then holds the system's reason.
FileIdentity IdentityAt(const std::string& path, SystemError* error = nullptr);

// The file that a path names, every link on the way resolved by the system
// (which applies its own protections), as a full path with that file's
// identity. When nothing is there the path is only made full (FullPath),
// and the identity is not present.
struct ResolvedFile {
    std::string path;
    FileIdentity identity;
};
ResolvedFile ResolveFile(const std::string& path);

// The bytes of a whole file, and, where the read counted them as it went,
// the line breaks of its stretches (empty otherwise, also when the file
// changed its length while it was read).
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    BlockBreaks breaks;
};

// Reads into `bytes`, from bytes.size on, until the file reports its end:
// `readSome(into, room, offset)` reads at most `room` bytes at `offset` and
// returns how many, 0 at the end (it fails itself). `capacity` is the size
// the file told; a block of capacity + 1 bytes is given, and it grows when
// the file turns out longer, as one that grows meanwhile does. Shared by the
// systems' ReadWholeFile.
using ReadSome = std::function<std::size_t(char* into, std::size_t room, std::size_t offset)>;
void ReadToEnd(FileBytes& bytes, std::size_t capacity, const ReadSome& readSome);

// Reads the whole file, which must be a regular file, letting other programs
// read and write it meanwhile. Fails with FailOpen when it cannot be opened
// or read, or is a folder, a pipe or a device; it never waits for a pipe's
// writer.
FileBytes ReadWholeFile(const std::string& path);

// Reads standard input to its end, whatever it is (a file, a pipe, a
// terminal), waiting for its writer as a program reading its input does.
// Fails with FailReadInput.
FileBytes ReadStandardInput();

// What is at a path.
enum class FileKind : std::uint8_t {
    Missing, // nothing, or it cannot be told
    File,    // a regular file
    Folder,
    Link,    // a symbolic link (on Windows any link or junction), not followed
    Other,   // a pipe, a device, a socket
};

struct FolderEntry {
    std::string name;
    FileKind kind = FileKind::Missing;
};

// The entries of the folder, in no particular order, without "." and "..";
// a link among them is told as one, not followed. False when the folder
// cannot be opened or read to its end, with the system's reason in `error`;
// `entries` then holds those read before.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, SystemError& error);

// Where a path really leads: its full path with every link on the way
// resolved by the system, as the system names it, and what is there (never
// a Link). Missing, with the system's reason in `error`, when nothing is
// there.
struct RealFile {
    std::string path;
    FileKind kind = FileKind::Missing;
};
RealFile RealPath(const std::string& path, SystemError* error = nullptr);

// The path of the entry `name` of the folder: the two joined by the
// system's separator, or by none when the folder's path ends in one.
std::string PathInFolder(const std::string& folder, const std::string& name);

// Whether the real path lies inside the real folder, or is it (both as
// RealPath gives them).
bool IsWithinFolder(const std::string& path, const std::string& folder);

// Takes the next run of bytes of a save; false when the system refused them.
using ByteSink = std::function<bool(std::string_view bytes)>;
// Hands every byte of the text to the sink, in order; false as soon as the
// sink refuses.
using ByteSource = std::function<bool(const ByteSink& sink)>;

// The number of bytes a source produces, asked for only where a save needs
// it (to reserve room), since it can cost a walk over the whole text.
using ByteCount = std::function<std::uint64_t()>;

// Saves the bytes that `source` produces to the file at `path`: a new
// file beside it renamed over it once every byte is written (and, with
// `sync`, on the disk), or, where a rename would not keep the file what it
// is (other names, an owner a new file cannot have, extended attributes or
// an access list a new file cannot be given, a folder that refuses new
// files), the file itself rewritten in place. Before an in-place write
// the whole new text is written and synced to a copy of its own (SaveCopy),
// and the file grows to its new length before its first byte is
// overwritten; the copy goes once the write is done. So at every moment a
// whole old or a whole new text is on the disk: a failure or a crash in the
// middle of the in-place write leaves the copy, and the failure names it. A
// pipe or a device takes the bytes directly.
//
// Nothing follows a symbolic link at the end of `path`: a link there is
// replaced by the file, never written through. The folders on the way are
// the system's to resolve.
//
// The save's own temporary files are named .NAME.save-PID-XXXXXX after the
// process that writes them; a save removes those of the same file whose
// process no longer runs and that no save holds open. It never writes over
// or removes a copy that it did not make itself in this run.
//
// Fails with FailCreate or FailWrite; the old file is whole after any
// failure but one of a pipe or a device, or the copy is. `written`, when
// given, gets the identity of what is at `path` as soon as this save has
// changed it (also when a failure follows), and is left alone otherwise.
void SaveWholeFile(const std::string& path, const ByteCount& size, const ByteSource& source, bool sync,
                   FileIdentity* written = nullptr);

// Writes and syncs the bytes to a copy of its own for the file at `path`
// and returns the copy's full path: NAME.unsaved-PID-XXXXXX, a name nobody
// else can take or foresee, made anew by this save (never a file that was
// there). It goes where it outlives a power loss: beside the file, or else
// in a folder of the user's own on a disk; a folder in the memory only
// where no folder on a disk takes it. A file of that name holds the whole
// text or nothing. For a text that cannot go to the file itself, and before
// SaveWholeFile writes a file in place. Fails with FailCreate or
// FailCopyWrite, with the system's reason.
std::string SaveCopy(const std::string& path, const ByteSource& source);

// As SaveCopy, for a text that belongs to no file (one typed without a
// script path): NAME.unsaved-PID-XXXXXX after `name`, a file name without
// a folder, in a folder of the user's own that outlives the program and
// the session: on POSIX systems the state folder, ~/.local/state/scrivelle
// in the home the password database gives (made when missing), else the
// runtime folder or /tmp, a disk before the memory; on Windows the user's
// folder for temporary files.
std::string SaveLooseCopy(const std::string& name, const ByteSource& source);

// The failures of reading and saving, with the program's messages.
[[noreturn]] void FailOpen(const std::string& path, SystemError code);
[[noreturn]] void FailReadInput(SystemError code);
[[noreturn]] void FailCreate(const std::string& path, SystemError code);
// Every failure names its reason, the system's error `code`.
[[noreturn]] void FailWrite(SystemError code);
// No copy of the text could be written: the file it is for was left alone.
[[noreturn]] void FailCopyWrite(SystemError code);
// A write in place that stopped part way: the file may hold part of the new
// text, and the whole of it is in the copy.
[[noreturn]] void FailWriteKeptCopy(const std::string& copy, SystemError code);

} // namespace scrivelle

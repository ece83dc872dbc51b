// The system's side of script files: reading a whole file, and saving a
// file soundly (a new file renamed over the old one, or a write in place
// with the room reserved first). Each operating system has its own
// implementation in platform/; what is read and written, and the failure
// messages, stay with the script file format (script_file.cpp).
//
// Paths are the system's bytes on POSIX systems and UTF-8 on Windows, where
// they go to the system's wide-character calls; bytes that are not UTF-8
// name no file there. The system's texts come in the same encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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

// The bytes of a whole file.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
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
// is (other names, an owner a new file cannot have, a folder that refuses
// new files), the file itself rewritten once room for the new text is
// reserved. A pipe or a device takes the bytes directly. Fails with
// FailCreate or FailWrite; the old file is whole after any failure but one
// of a pipe or a device.
void SaveWholeFile(const std::string& path, const ByteCount& size, const ByteSource& source, bool sync);

// The failures of reading and saving, with the program's messages.
[[noreturn]] void FailOpen(const std::string& path, SystemError code);
[[noreturn]] void FailCreate(const std::string& path, SystemError code);
[[noreturn]] void FailWrite();

} // namespace scrivelle

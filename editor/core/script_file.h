// The script file format: reading a file into a line buffer and writing a
// line buffer back, byte for byte.
#pragma once

#include "file_access.h"
#include "line_buffer.h"

#include <climits>
#include <cstdint>
#include <string>

namespace scrivelle {

// The most characters a script may hold, every line break counted as two,
// as the character index counts them: line numbers, columns and line
// lengths are ints.
inline constexpr std::int64_t kMostScriptChars = INT_MAX;

struct LoadedScript {
    LineBuffer lines;
    LineBreakStyle style = LineBreakStyle::CrLf;
};

// Reads the file, which must be a regular file. Fails with "Cannot open
// file \"%s\". %s" and leaves nothing changed when the file cannot be
// opened or read, or is a folder, a pipe or a device; it never waits for a
// pipe's writer. A file of more than `mostChars` characters fails the same
// way with the system's "File too large", one of more bytes before it is
// read. Memory that runs out fails the same way, with the system's "Cannot
// allocate memory".
LoadedScript ReadScriptFile(const std::string& path, std::int64_t mostChars = kMostScriptChars);

struct SaveOptions {
    // Flush the file written (and, after a rename, its folder) to the disk
    // before reporting success.
    bool sync = true;
    // Gets the identity of what is at the path once the save has changed it
    // (SaveWholeFile), also when a failure follows.
    FileIdentity* written = nullptr;
};

// Writes every line, with the style's break between lines and none after the
// last. Fails with "Cannot create file \"%s\". %s" or "Stream write error.
// %s", the second part the system's reason.
// The file keeps its other names, its owner, its group and its permission
// bits. When the disk has no room for the new text the old file is
// untouched, and a failure or a crash part way through a write in place
// leaves a whole copy of the new text, which the failure names. A symbolic
// link at the path is replaced, never followed. A pipe without a reader
// fails at once, and a pipe or a device that takes nothing for a second
// fails the write.
void WriteScriptFile(const LineBuffer& lines, LineBreakStyle style,
                     const std::string& path, SaveOptions options = {});

// Writes the text, synced, to a copy of its own for the script at `path`
// (SaveCopy) and returns the copy's full path: for a text that may not go
// to the script itself.
std::string WriteScriptCopy(const LineBuffer& lines, LineBreakStyle style, const std::string& path);

// The same for a text that belongs to no script, named after `name`
// (SaveLooseCopy).
std::string WriteLooseCopy(const LineBuffer& lines, LineBreakStyle style, const std::string& name);

} // namespace scrivelle

// The system calls through which the POSIX file access reads, writes, syncs
// and renames, gathered in one table so that a test can put a double in
// their place (one that fails the n-th call with a chosen error). The
// program never changes the table.
#pragma once

#include <string>

#include <sys/types.h>

namespace scrivelle {

struct PosixCalls {
    ssize_t (*pread)(int fd, void* into, size_t n, off_t at);
    ssize_t (*write)(int fd, const void* from, size_t n);
    ssize_t (*pwrite)(int fd, const void* from, size_t n, off_t at);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t length);
    int (*fallocate)(int fd, int mode, off_t at, off_t length);
    int (*rename)(const char* from, const char* to);
    // renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE)
    int (*exchange)(const char* from, const char* to);
    // fsetxattr(fd, name, value, size, 0): an extended attribute (an access
    // list among them) given to a new file.
    int (*setAttribute)(int fd, const char* name, const void* value, size_t size);
    // The folders where a copy of a text goes when the script's folder
    // refuses it: the user's state folder (~/.local/state/scrivelle of the
    // home the password database gives, made when first needed), the
    // user's runtime folder (empty where there is none of the user's own)
    // and the system's temporary folder.
    // Six letters and digits nobody can foresee, for the names of a save's
    // temporary file and of a copy.
    std::string (*unforeseeable)();
    std::string (*stateFolder)();
    std::string (*runtimeFolder)();
    std::string (*tempFolder)();
};

// The table in use; the system's own calls unless a test changed them.
PosixCalls& Posix();
// The system's own calls.
const PosixCalls& SystemPosixCalls();

} // namespace scrivelle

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
    // The user's runtime folder, where a copy goes when the script's folder
    // refuses new files.
    std::string (*runtimeFolder)();
};

// The table in use; the system's own calls unless a test changed them.
PosixCalls& Posix();
// The system's own calls.
const PosixCalls& SystemPosixCalls();

} // namespace scrivelle

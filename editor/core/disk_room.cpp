#include "disk_room.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace scrivelle {

int ReserveRoom(int fd, std::uint64_t size)
{
    if (size == 0) return 0;
    int err;
    do {
        // Keeping the size leaves the old content exactly as it is should
        // the write never come.
        err = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0 ? 0 : errno;
    } while (err == EINTR);
    if (err == 0) return 0;
    if (err != EOPNOTSUPP && err != ENOSYS) {
        // A reservation that ran out of room may hold part of it past the
        // end of the file; cutting the file to its own length frees that.
        struct stat st;
        if (::fstat(fd, &st) == 0) (void)!::ftruncate(fd, st.st_size);
        return err;
    }

    // This file system cannot reserve: compare what the file still needs
    // with what is free.
    struct stat st;
    struct statvfs disk;
    if (::fstat(fd, &st) != 0 || ::fstatvfs(fd, &disk) != 0 || disk.f_blocks == 0) return 0;
    const std::uint64_t held = std::uint64_t(st.st_blocks) * 512;
    if (size <= held) return 0;
    // Blocks kept back for the administrator are there for root only.
    const std::uint64_t freeBlocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    return size - held <= freeBlocks * std::uint64_t(disk.f_frsize) ? 0 : ENOSPC;
}

} // namespace scrivelle

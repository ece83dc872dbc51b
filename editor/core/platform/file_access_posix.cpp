// Script files on POSIX systems: reading a whole file, and the sound save.
//
// Only a regular file is read: a pipe could keep the window waiting for a
// writer, a device could fill the memory without end.
//
// A save never destroys the old script. Where it can, it writes a new file
// beside it and renames that over the old one only once every byte is
// written (and, when asked, on the disk), so a full disk or a crash leaves
// the old file whole. Where a rename would not keep the script the file it
// was (it has a second name, its owner or group could not be given to a new
// file, or the folder refuses new files or the rename), the save writes
// into the script itself, but only once the room for the new text is
// reserved, so a full disk still leaves the old text. Pipes and devices are
// opened and written without waiting for a reader.
#include "core/file_access.h"
#include "core/side_by_side.h"
#include "core/system_text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace scrivelle {

namespace {

// Closes the descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closes now, reporting whether the system accepted it.
    bool close()
    {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

// How long a pipe or a device that takes no more bytes is waited for
// before the write fails.
constexpr int kStallMilliseconds = 1000;

bool writeAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd room{fd, POLLOUT, 0};
                const int ready = ::poll(&room, 1, kStallMilliseconds);
                if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
            }
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

// Holds SIGPIPE back while it lives, so that a reader who leaves a pipe
// while it is written makes the write fail instead of ending the program.
class SigpipeHeld {
public:
    SigpipeHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigpipeHeld()
    {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t old_;
    bool wasPending_ = false;
};

// Writes everything the source produces into fd.
bool writeSource(int fd, const ByteSource& source)
{
    return source([fd](std::string_view bytes) { return writeAll(fd, bytes.data(), bytes.size()); });
}

// Makes sure that the open regular file fd can take `size` bytes from its
// start before any of them is written, without changing its content or its
// length. Where the file system can reserve the room it does so; where it
// cannot, its free space is checked instead, and a file system that tells
// nothing of its free space is trusted. Returns 0, or the errno value
// (ENOSPC for a disk too full) when the room is not there.
int reserveRoom(int fd, std::uint64_t size)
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


// Follows a chain of symbolic links at the end of the path, so that a save
// writes through a link to its target and the link stays a link.
std::string resolveLinks(const std::string& path)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string target(std::size_t(st.st_size > 0 ? st.st_size : 256), '\0');
        for (;;) {
            const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
            if (n < 0) return p;
            if (std::size_t(n) < target.size()) {
                target.resize(std::size_t(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        std::filesystem::path t(target);
        p = t.is_absolute() ? target : (std::filesystem::path(p).parent_path() / t).string();
    }
    return p;
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Creates a new file with a name of its own in `folder`; -1 and errno when
// that is refused.
int createTemp(const std::string& folder, const std::string& base, mode_t mode, std::string& name)
{
    std::random_device rd;
    std::uniform_int_distribution<unsigned> pick(0, 0xFFFFFF);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%06x", pick(rd));
        name = folder + "/." + base + ".save-" + suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes into the file itself, for a script that a rename would not keep
// what it was, and for pipes and devices. A regular file gets the room for
// the new text before its old text is touched, then the text, then is cut
// to the new length. The file is opened without waiting: a pipe without a
// reader fails at once.
void writeInPlace(const ByteCount& countBytes, const ByteSource& source, const std::string& given,
                  const std::string& target, bool sync)
{
    Fd f(::open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
    if (f.fd < 0) FailCreate(given, errno);
    struct stat st;
    if (::fstat(f.fd, &st) != 0) FailCreate(given, errno);
    if (!S_ISREG(st.st_mode)) {
        // A pipe or a device takes the bytes as they come; it has no
        // length to cut and nothing to put on a disk.
        const SigpipeHeld held;
        if (!writeSource(f.fd, source)) FailWrite();
        if (!f.close()) FailWrite();
        return;
    }
    const std::uint64_t size = countBytes();
    if (reserveRoom(f.fd, size) != 0) FailWrite();
    if (!writeSource(f.fd, source)) FailWrite();
    if (::ftruncate(f.fd, off_t(size)) != 0) FailWrite();
    if (sync && ::fsync(f.fd) != 0) FailWrite();
    if (!f.close()) FailWrite();
}

// Gives the new file the old one's owner and group; false where that is
// not allowed (the old file belongs to someone else).
bool takeOwner(int fd, const struct stat& old)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    if (st.st_uid == old.st_uid && st.st_gid == old.st_gid) return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Writes a new file beside the target and renames it over the target (old
// is null when there is none). Returns false, with the new file gone again,
// where the result would not be the script it was: its owner or group
// cannot be kept, or the folder refuses the new file or the rename. The
// caller then writes in place.
bool replaceByRename(const ByteSource& source, const std::string& given, const std::string& target,
                     const struct stat* old, bool sync)
{
    const std::string folder = folderOf(target);
    // The new file's name stays within the system's limit on name length.
    const std::string base = std::filesystem::path(target).filename().string().substr(0, 200);
    std::string tempName;
    Fd f(createTemp(folder, base, old ? 0600 : 0666, tempName));
    if (f.fd < 0) {
        const int err = errno;
        // The folder refuses a new file, but the file itself may be written.
        if ((err == EACCES || err == EPERM || err == EROFS) && old) return false;
        FailCreate(given, err);
    }

    // From here on a failure removes the new file and leaves the old one.
    struct Discard {
        const std::string& name;
        bool keep = false;
        ~Discard()
        {
            if (!keep) ::unlink(name.c_str());
        }
    } discard{tempName};

    if (old) {
        // Same owner, group and permission bits as the file it replaces.
        if (!takeOwner(f.fd, *old)) return false;
        if (::fchmod(f.fd, old->st_mode & 07777) != 0) FailWrite();
    }
    if (!writeSource(f.fd, source)) FailWrite();
    if (sync && ::fsync(f.fd) != 0) FailWrite();
    if (!f.close()) FailWrite();
    if (!old) {
        if (::rename(tempName.c_str(), target.c_str()) != 0) FailWrite();
        discard.keep = true;
    } else if (::renameat2(AT_FDCWD, tempName.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // The two names swapped in one step; the new file's name now holds
        // the old script. Swapping rather than renaming over it also spares
        // ext4 a flush of the whole new file, which it makes when a rename
        // replaces a file.
        discard.keep = true;
        ::unlink(tempName.c_str());
    } else if (::rename(tempName.c_str(), target.c_str()) == 0) {
        discard.keep = true;
    } else {
        // A shared folder lets anyone make files but only a file's owner
        // replace it.
        return false;
    }

    if (sync) {
        // Make the rename itself durable. Some file systems refuse to sync a
        // folder; the file is in place either way.
        Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.fd >= 0) ::fsync(dir.fd);
    }
    return true;
}

// A big file is read by a few threads at once, each into its own stretch of
// the block, once it has had the system give that stretch its pages up
// front: a fresh block gets its pages one fault at a time as read() fills
// it, and that costs more than the copy itself. More than a few threads only
// queue for the system's page allocation.
constexpr std::size_t kReadSideBySideFrom = std::size_t(8) << 20;
constexpr std::size_t kLeastPerReader = std::size_t(4) << 20;
constexpr unsigned kMostReaders = 4;

// Reads bytes [0, size) of the open file into data. Returns 0 when it read
// them all, -1 when the file ended sooner (it shrank meanwhile), or the
// errno value of a failed read.
int readSideBySide(int fd, char* data, std::size_t size)
{
    const unsigned readers =
        unsigned(std::min<std::size_t>({kMostReaders, Cores(), std::max<std::size_t>(size / kLeastPerReader, 1)}));
    const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096);
    // Stretches end on page boundaries, so that each reader's pages are its own.
    std::vector<std::size_t> cuts{0};
    for (unsigned i = 1; i < readers; ++i) {
        const std::uintptr_t at = std::uintptr_t(data) + size / readers * i;
        cuts.push_back(std::size_t((at & ~(page - 1)) - std::uintptr_t(data)));
    }
    cuts.push_back(size);
    std::vector<int> outcome(readers, 0);
    SideBySide(readers, readers, [&](std::size_t r) {
        char* const from = data + cuts[r];
        const std::size_t n = cuts[r + 1] - cuts[r];
#ifdef MADV_POPULATE_WRITE
        // Only whole pages; where the system cannot, the faults come as before.
        const std::uintptr_t first = (std::uintptr_t(from) + page - 1) & ~(page - 1);
        const std::uintptr_t last = (std::uintptr_t(from) + n) & ~(page - 1);
        if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
        for (std::size_t got = 0; got < n;) {
            const ssize_t k = ::pread(fd, from + got, n - got, off_t(cuts[r] + got));
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) {
                outcome[r] = k < 0 ? errno : -1;
                return;
            }
            got += std::size_t(k);
        }
    });
    for (const int o : outcome) {
        if (o > 0) return o;
    }
    for (const int o : outcome) {
        if (o < 0) return -1;
    }
    return 0;
}

} // namespace

const SystemError kFileTooLarge = EFBIG;

std::string FullPath(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec) return path;
    std::filesystem::path full = abs.lexically_normal();
    // "." and "dir/" name the folder itself: no separator after its name.
    if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
    return full.string();
}

std::string SystemErrorText(int errnum)
{
    char buf[256];
    return TrimmedSystemText(::strerror_r(errnum, buf, sizeof buf));
}

FileBytes ReadWholeFile(const std::string& path)
{
    // A pipe or a device is refused before it is opened, so that opening
    // it does nothing to its other end; what is opened is checked again.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) FailOpen(path, ENOTSUP);
    Fd f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (f.fd < 0) FailOpen(path, errno);
    if (::fstat(f.fd, &st) != 0) FailOpen(path, errno);
    if (S_ISDIR(st.st_mode)) FailOpen(path, EISDIR);
    if (!S_ISREG(st.st_mode)) FailOpen(path, ENOTSUP);

    // Read in one go; a file that grows meanwhile, or one of the system's
    // that tells no size, until it reports its end. A big file is read in
    // stretches side by side first; should it have shrunk meanwhile, it is
    // read again from the start in one go.
    const std::size_t capacity = std::size_t(st.st_size);
    FileBytes bytes{std::unique_ptr<char[]>(new char[capacity + 1]), 0};
    if (capacity >= kReadSideBySideFrom) {
        const int outcome = readSideBySide(f.fd, bytes.data.get(), capacity);
        if (outcome > 0) FailOpen(path, outcome);
        if (outcome == 0) bytes.size = capacity;
    }
    ReadToEnd(bytes, capacity, [&](char* into, std::size_t room, std::size_t offset) {
        for (;;) {
            const ssize_t n = ::pread(f.fd, into, room, off_t(offset));
            if (n >= 0) return std::size_t(n);
            if (errno != EINTR) FailOpen(path, errno);
        }
    });
    return bytes;
}

void SaveWholeFile(const std::string& path, const ByteCount& size, const ByteSource& source, bool sync)
{
    const std::string target = resolveLinks(path);
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) FailCreate(path, errno);
    if (exists && S_ISDIR(st.st_mode)) FailCreate(path, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced; it takes the bytes itself.
        writeInPlace(size, source, path, target, sync);
        return;
    }

    // A file that may not be written is not replaced either, just as
    // opening it for writing would fail.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) FailCreate(path, errno);

    // A rename would part a script from its other names.
    const bool linked = exists && st.st_nlink > 1;
    if (!linked && replaceByRename(source, path, target, exists ? &st : nullptr, sync)) return;
    writeInPlace(size, source, path, target, sync);
}

} // namespace scrivelle

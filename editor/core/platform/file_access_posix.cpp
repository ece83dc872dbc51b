// Script files on POSIX systems: reading a whole file, and the sound save.
//
// Only a regular file is read: a pipe could keep the window waiting for a
// writer, a device could fill the memory without end.
//
// A save never destroys the old script. Where it can, it writes a new file
// beside it and renames that over the old one only once every byte is
// written (and, when asked, on the disk), so a full disk or a crash leaves
// the old file whole. The new file gets the old one's owner, group,
// permission bits and extended attributes, its access list among them. Where
// a rename would not keep the script the file it was (it has a second name,
// its owner, group or an attribute could not be given to a new file, or the
// folder refuses new files or the rename), the save writes into the script
// itself, but only once a whole copy of the new text is on a disk and the
// script has grown to its new length, so a full disk still leaves the old
// text and a crash part way leaves the copy. The copy has a name nobody can
// foresee and is made anew, so that no file or link another user put
// anywhere can block it, redirect it or be written over by it. Pipes and
// devices are opened and written without waiting for a reader.
//
// No save follows a symbolic link at the end of the path: the kernel
// resolves the folders, with its protections for shared folders, and a link
// where the file was is replaced, never written through.
#include "core/failure.h"
#include "core/file_access.h"
#include "core/platform/kept_copies.h"
#include "core/platform/posix_calls.h"
#include "core/side_by_side.h"
#include "core/system_text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <random>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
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

// The reason of the call that just failed, for its failure; an input/output
// error where the call left none.
int lastError() { return errno != 0 ? errno : EIO; }

bool writeAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = Posix().write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd room{fd, POLLOUT, 0};
                const int ready = ::poll(&room, 1, kStallMilliseconds);
                if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
                if (ready == 0) errno = EAGAIN; // it took nothing for that long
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

FileIdentity identityOf(const struct stat& st)
{
    FileIdentity id;
    id.present = true;
    id.link = S_ISLNK(st.st_mode);
    id.device = std::uint64_t(st.st_dev);
    id.inode = std::uint64_t(st.st_ino);
    id.size = std::uint64_t(st.st_size);
    id.modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.changed = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

// Tells `written` what the open file fd is now, after this save changed it.
void noteWritten(int fd, FileIdentity* written)
{
    struct stat st;
    if (written && ::fstat(fd, &st) == 0) *written = identityOf(st);
}

// Makes the open regular file fd, `oldSize` bytes long, able to take `size`
// bytes from its start before any of its bytes is overwritten, without
// changing the old content. Where the file system can reserve the room it
// does so, keeping the length; where it cannot, the file grows to the new
// length with zeros past its old end, and shrinks back to the old length
// when that fails. Returns 0, or the errno value (ENOSPC for a disk too
// full) when the room is not there.
int makeRoom(int fd, std::uint64_t oldSize, std::uint64_t size)
{
    if (size <= oldSize) return 0;
    int err;
    do {
        // Keeping the size leaves the old content exactly as it is should
        // the write never come.
        err = Posix().fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0 ? 0 : errno;
    } while (err == EINTR);
    if (err == 0) return 0;
    if (err != EOPNOTSUPP && err != ENOSYS) {
        // A reservation that ran out of room may hold part of it past the
        // end of the file; cutting the file to its own length frees that.
        (void)!Posix().ftruncate(fd, off_t(oldSize));
        return err;
    }
    // Written zeros take their blocks now, as a mere longer length would
    // not (the file would only have a hole).
    static const char zeros[1 << 16] = {};
    for (std::uint64_t at = oldSize; at < size;) {
        const std::size_t n = std::size_t(std::min<std::uint64_t>(sizeof zeros, size - at));
        const ssize_t w = Posix().pwrite(fd, zeros, n, off_t(at));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const int e = w < 0 ? errno : ENOSPC;
            (void)!Posix().ftruncate(fd, off_t(oldSize));
            return e;
        }
        at += std::uint64_t(w);
    }
    return 0;
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The name of the file itself, short enough that the save's own names made
// from it stay within the system's limit on name length.
std::string baseOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string().substr(0, 200);
}

// The first part of the name of the save's temporary files for `base`.
std::string tempPrefix(const std::string& base) { return "." + base + ".save-"; }

// Six letters and digits from the system's random source, for names that
// nobody can foresee (and so plant a file or a link under first).
std::string systemUnforeseeable()
{
    static constexpr char kSigns[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) {
        std::random_device rd;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(rd());
    }
    std::string name;
    for (const unsigned char b : bytes) name += kSigns[b % (sizeof kSigns - 1)];
    return name;
}

// A lock that the open file's description holds, whatever process (and
// process-id namespace) holds the description, and that goes with its last
// descriptor, also when the process is killed: it marks a save's own file
// as being written.
bool lockWhole(int fd)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

// Removes the temporary files of earlier saves of `base` in the folder whose
// process no longer runs: a save that was killed leaves its file behind. A
// process of another process-id namespace may have the same id as one gone
// here, so a file that a save still holds (its lock) stays too, and so do
// files whose names tell no process.
void removeLeftovers(const std::string& folder, const std::string& base)
{
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    const std::string prefix = tempPrefix(base);
    const pid_t self = ::getpid();
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash > 9) continue;
        if (rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) continue;
        const pid_t pid = pid_t(std::stol(std::string(rest.substr(0, dash))));
        if (pid <= 0 || pid == self) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        Fd held(::openat(::dirfd(d), e->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (held.fd < 0) continue;
        // Where the file system keeps no locks, the process id alone tells.
        if (!lockWhole(held.fd) && (errno == EAGAIN || errno == EACCES)) continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Creates a new file with a name of its own in `folder`, named after `base`
// and this process, and locks it as being written; -1 and errno when that is
// refused. A file or a link that is there under the name chosen makes it
// choose another.
int createTemp(const std::string& folder, const std::string& base, mode_t mode, std::string& name)
{
    const std::string prefix = folder + "/" + tempPrefix(base) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + Posix().unforeseeable();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            lockWhole(fd);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// A folder that no one but the user can change: the user's own, not a link,
// and written by nobody else.
bool ownFolder(const std::string& folder)
{
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 022) == 0;
}

// The user's runtime folder, /run/user/UID, where it is the user's own.
std::string defaultRuntimeFolder()
{
    const std::string own = "/run/user/" + std::to_string(::geteuid());
    return ownFolder(own) ? own : std::string();
}

// ~/.local/state/scrivelle in the home that the password database gives the
// user (not $HOME: where a copy goes is not for the environment to say);
// empty where the user has no home there.
std::string defaultStateFolder()
{
    std::vector<char> room(16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, room.data(), room.size(), &found) == ERANGE && room.size() < (1u << 20))
        room.resize(room.size() * 2);
    if (!found || !entry.pw_dir || entry.pw_dir[0] != '/') return {};
    return std::string(entry.pw_dir) + "/.local/state/scrivelle";
}

std::string defaultTempFolder() { return "/tmp"; }

// Makes the folder where it is missing, each missing part only the user's
// (mode 0700), and tells whether it is the user's own.
bool makeOwnFolder(const std::string& folder)
{
    if (folder.empty() || folder[0] != '/') return false;
    for (std::size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    return ownFolder(folder);
}

// Whether the folder's files live in the memory (tmpfs, ramfs), where a
// power loss takes them.
bool inMemory(const std::string& folder)
{
    struct statfs fs;
    if (::statfs(folder.c_str(), &fs) != 0) return false;
    return fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC;
}

// A copy of a text, made by this run: where it is and which file it is.
struct CopyMade {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
};

// Why a folder took no copy: the system's reason, whether the copy's file
// was made there at all (its bytes then failed), and the name it would
// have had.
struct CopyRefused {
    int error = 0;
    bool made = false;
    std::string name;
};

// Removes a copy that this run made, while its name still holds that file.
void removeOwnCopy(const CopyMade& copy)
{
    struct stat st;
    if (::lstat(copy.path.c_str(), &st) == 0 && st.st_dev == copy.device && st.st_ino == copy.inode)
        ::unlink(copy.path.c_str());
}

// The name of a copy in `folder`: NAME.unsaved-PID-XXXXXX.
std::string copyName(const std::string& folder, const std::string& base)
{
    return folder + "/" + base + ".unsaved-" + std::to_string(::getpid()) + "-" + Posix().unforeseeable();
}

// Makes a copy of the text in `folder`. The whole text is written and
// synced under a temporary name; then the copy's name is taken (a new
// file, made only if nothing is there, tried again under another name
// otherwise) and the text renamed over that empty file of its own, so that
// no file or link that is there already is written over or followed, and a
// file of that name is whole or empty. False, with nothing left behind,
// when the folder refused or failed; `why` tells the reason.
bool copyInto(const std::string& folder, const std::string& base, const ByteSource& source, CopyMade& made,
              CopyRefused& why)
{
    removeLeftovers(folder, base);
    why = {0, false, copyName(folder, base)};
    std::string tempName;
    Fd f(createTemp(folder, base, 0600, tempName));
    if (f.fd < 0) {
        why.error = errno;
        return false;
    }
    why.made = true;
    const auto refuse = [&](int error) {
        why.error = error != 0 ? error : EIO;
        ::unlink(tempName.c_str());
        return false;
    };
    struct stat st;
    if (!writeSource(f.fd, source) || Posix().fsync(f.fd) != 0 || ::fstat(f.fd, &st) != 0) return refuse(errno);
    // The temporary file stays locked until it has the copy's name.
    const Fd held(::dup(f.fd));
    if (!f.close()) return refuse(errno);
    std::string name;
    int taken = -1;
    for (int attempt = 0; attempt < 100 && taken < 0; ++attempt) {
        name = copyName(folder, base);
        taken = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (taken < 0 && errno != EEXIST) break;
    }
    if (taken < 0) return refuse(errno);
    struct stat empty;
    const bool known = ::fstat(taken, &empty) == 0;
    ::close(taken);
    if (Posix().rename(tempName.c_str(), name.c_str()) != 0) {
        const int error = errno;
        if (known) removeOwnCopy({name, empty.st_dev, empty.st_ino});
        return refuse(error);
    }
    // The copy's name is on the disk too.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) (void)Posix().fsync(dir.fd);
    made = {FullPath(name), st.st_dev, st.st_ino};
    return true;
}

// Writes the whole text to a copy named after `base` and syncs it: in
// `beside` (none when empty), else in the user's state folder, the runtime
// folder or the temporary folder, each one on a disk before any in the
// memory. Fails with FailCreate or FailCopyWrite, with the reason of the
// folder beside, or, without one, of the first folder that refused it.
CopyMade writeCopyIn(const std::string& beside, const std::string& base, const ByteSource& source)
{
    struct Candidate {
        std::string folder;
        bool make; // made where missing
        bool tried = false;
        CopyRefused why;
    };
    Candidate candidates[] = {{beside, false, false, {}},
                              {Posix().stateFolder(), true, false, {}},
                              {Posix().runtimeFolder(), false, false, {}},
                              {Posix().tempFolder(), false, false, {}}};
    CopyMade made;
    const Candidate* firstRefusal = nullptr;
    for (const bool memoryToo : {false, true}) {
        for (Candidate& c : candidates) {
            if (c.folder.empty() || c.tried) continue;
            if (c.make && !makeOwnFolder(c.folder)) {
                c.tried = true;
                continue;
            }
            if (!memoryToo && inMemory(c.folder)) continue;
            c.tried = true;
            if (copyInto(c.folder, base, source, made, c.why)) return made;
            if (!firstRefusal) firstRefusal = &c;
        }
    }
    const CopyRefused& why = !beside.empty() ? candidates[0].why
                             : firstRefusal  ? firstRefusal->why
                                             : CopyRefused{ENOENT, false, base};
    if (why.made) FailCopyWrite(why.error);
    FailCreate(why.name, why.error);
}

// Writes the whole text to a copy of its own for `target` (see SaveCopy):
// beside the target first.
CopyMade writeCopy(const std::string& target, const ByteSource& source)
{
    return writeCopyIn(folderOf(target), baseOf(target), source);
}

// The file whose whole text a kept copy holds: its path, file system and
// number.
using FileKey = std::tuple<std::string, dev_t, ino_t>;
KeptCopies<FileKey, CopyMade, removeOwnCopy> gKept;

// Writes into the file itself, for a script that a rename would not keep
// what it was, and for pipes and devices. A regular file first gets a whole
// copy of the new text on the disk, then the room for it, then the text,
// then is cut to the new length; the copy goes once all that is on the
// disk. The file is opened without waiting (a pipe without a reader fails
// at once), without following a link, and without creating it.
void writeInPlace(const ByteCount& countBytes, const ByteSource& source, const std::string& given,
                  const std::string& target, bool sync, FileIdentity* written)
{
    Fd f(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (f.fd < 0) FailCreate(given, errno);
    struct stat st;
    if (::fstat(f.fd, &st) != 0) FailCreate(given, errno);
    if (!S_ISREG(st.st_mode)) {
        // A pipe or a device takes the bytes as they come; it has no
        // length to cut and nothing to put on a disk.
        const SigpipeHeld held;
        if (!writeSource(f.fd, source)) FailWrite(lastError());
        if (!f.close()) FailWrite(lastError());
        return;
    }
    const std::uint64_t size = countBytes();
    // An earlier write in place of this run that stopped part way may have
    // left the file without a whole text; its copy has it, until a newer
    // copy is kept or a write is done.
    const FileKey file{target, st.st_dev, st.st_ino};
    const bool cutShort = !gKept.find(file).empty();
    const CopyMade copy = writeCopy(target, source);
    try {
        const int room = makeRoom(f.fd, std::uint64_t(st.st_size), size);
        noteWritten(f.fd, written);
        if (room != 0) {
            if (cutShort) {
                gKept.keep(file, copy);
                FailWriteKeptCopy(copy.path, room);
            }
            // The old text is whole: no copy is needed.
            removeOwnCopy(copy);
            FailWrite(room);
        }
        const bool ok = writeSource(f.fd, source) && Posix().ftruncate(f.fd, off_t(size)) == 0 &&
                        (!sync || Posix().fsync(f.fd) == 0);
        const int error = ok ? 0 : lastError();
        noteWritten(f.fd, written);
        if (!ok || !f.close()) {
            gKept.keep(file, copy);
            FailWriteKeptCopy(copy.path, ok ? lastError() : error);
        }
    } catch (const Failure&) {
        throw;
    } catch (...) {
        // Stopped part way for another reason (no memory): the copy stays.
        gKept.keep(file, copy);
        throw;
    }
    removeOwnCopy(copy);
    gKept.drop(file);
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

// The value of the extended attribute of the file at `path` (not
// following a link); false when it cannot be read.
bool attributeValue(const std::string& path, const char* name, std::vector<char>& value)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) return false;
        value.resize(std::size_t(size));
        const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return true;
        }
        if (errno != ERANGE) return false; // it grew meanwhile: again
    }
    return false;
}

// Gives the new file fd the extended attributes of the file at `from`, its
// access list (system.posix_acl_access) among them, as cp
// --preserve=xattr does; not the security labels (security.*), which the
// system gives every new file itself. False when one cannot be read or
// given: a rename would lose it.
bool copyAttributes(const std::string& from, int fd)
{
    std::vector<char> names;
    for (int attempt = 0;; ++attempt) {
        const ssize_t size = ::llistxattr(from.c_str(), nullptr, 0);
        // A file system without extended attributes: none to keep.
        if (size < 0) return errno == ENOTSUP;
        if (size == 0) return true;
        names.resize(std::size_t(size));
        const ssize_t got = ::llistxattr(from.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(std::size_t(got));
            break;
        }
        if (errno != ERANGE || attempt == 8) return false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const char* name = names.data() + at;
        const std::string_view n(name, ::strnlen(name, names.size() - at));
        at += n.size() + 1;
        if (n.empty() || n.substr(0, 9) == "security." || n == "system.posix_acl_default") continue;
        const std::string key(n);
        if (!attributeValue(from, key.c_str(), value)) return false;
        if (Posix().setAttribute(fd, key.c_str(), value.data(), value.size()) != 0) return false;
    }
    return true;
}

// Writes a new file beside the target and renames it over the target (old
// is null when there is no file, or only a link, to keep). Returns false,
// with the new file gone again, where the result would not be the script it
// was: its owner or group, an extended attribute or its access list cannot
// be kept, or the folder refuses the new file or the rename. The caller then
// writes in place.
bool replaceByRename(const ByteSource& source, const std::string& given, const std::string& target,
                     const struct stat* old, bool sync, FileIdentity* written)
{
    const std::string folder = folderOf(target);
    const std::string base = baseOf(target);
    removeLeftovers(folder, base);
    std::string tempName;
    Fd f(createTemp(folder, base, old ? 0600 : 0666, tempName));
    if (f.fd < 0) {
        // The folder refuses a new file (no access, or a file system that
        // makes none), but the file itself may be written.
        if (old) return false;
        FailCreate(given, errno);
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
        // Same owner, group, permission bits and attributes as the file it
        // replaces (the access list last: it sets the group bits to its mask).
        if (!takeOwner(f.fd, *old)) return false;
        if (::fchmod(f.fd, old->st_mode & 07777) != 0) FailWrite(lastError());
        if (!copyAttributes(target, f.fd)) return false;
    }
    if (!writeSource(f.fd, source)) FailWrite(lastError());
    if (sync && Posix().fsync(f.fd) != 0) FailWrite(lastError());
    // Tells the new file's state once it has its name (a rename changes
    // its change time), and keeps it locked until then.
    const Fd held(::dup(f.fd));
    if (!f.close()) FailWrite(lastError());
    if (!old) {
        if (Posix().rename(tempName.c_str(), target.c_str()) != 0) FailCreate(given, errno);
        discard.keep = true;
    } else if (Posix().exchange(tempName.c_str(), target.c_str()) == 0) {
        // The two names swapped in one step; the new file's name now holds
        // the old script. Swapping rather than renaming over it also spares
        // ext4 a flush of the whole new file, which it makes when a rename
        // replaces a file.
        discard.keep = true;
        ::unlink(tempName.c_str());
    } else if (Posix().rename(tempName.c_str(), target.c_str()) == 0) {
        discard.keep = true;
    } else {
        // A shared folder lets anyone make files but only a file's owner
        // replace it.
        return false;
    }
    struct stat now;
    if (written && held.fd >= 0 && ::fstat(held.fd, &now) == 0) *written = identityOf(now);

    if (sync) {
        // Make the rename itself durable. A file system that cannot sync a
        // folder says so (EINVAL); any other failure fails the write, though
        // the new file is in place.
        Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.fd >= 0 && Posix().fsync(dir.fd) != 0 && errno != EINVAL) FailWrite(lastError());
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
constexpr unsigned kMostReaders = 8;

// The reads are this long, so that each part's line breaks are counted
// while its bytes are still in the cache.
constexpr std::size_t kCountedPart = std::size_t(1) << 20;

// Reads bytes [0, size) of the open file into data, counting the line
// breaks of the bytes it read into `breaks`. Returns 0 when it read them
// all, -1 when the file ended sooner (it shrank meanwhile), or the errno
// value of a failed read.
int readSideBySide(int fd, char* data, std::size_t size, BlockBreaks& breaks)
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
    std::vector<std::vector<BreakTally>> tallies(readers);
    SideBySide(readers, readers, [&](std::size_t r) {
        char* const from = data + cuts[r];
        const std::size_t n = cuts[r + 1] - cuts[r];
#ifdef MADV_POPULATE_WRITE
        // Only whole pages; where the system cannot, the faults come as before.
        const std::uintptr_t first = (std::uintptr_t(from) + page - 1) & ~(page - 1);
        const std::uintptr_t last = (std::uintptr_t(from) + n) & ~(page - 1);
        if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
        // A part at a time, its breaks counted while it is still in the
        // cache.
        for (std::size_t got = 0; got < n;) {
            const std::size_t part = std::min(kCountedPart, n - got);
            for (std::size_t in = 0; in < part;) {
                const ssize_t k = Posix().pread(fd, from + got + in, part - in, off_t(cuts[r] + got + in));
                if (k < 0 && errno == EINTR) continue;
                if (k <= 0) {
                    outcome[r] = k < 0 ? errno : -1;
                    return;
                }
                in += std::size_t(k);
            }
            tallies[r].push_back({cuts[r] + got, CountBreaks(from + got, part)});
            got += part;
        }
    });
    for (const int o : outcome) {
        if (o > 0) return o;
    }
    for (const int o : outcome) {
        if (o < 0) return -1;
    }
    breaks = {};
    for (unsigned r = 0; r < readers; ++r) {
        breaks.stretches.insert(breaks.stretches.end(), tallies[r].begin(), tallies[r].end());
    }
    return 0;
}

} // namespace

const SystemError kFileTooLarge = EFBIG;
const SystemError kOutOfMemory = ENOMEM;

namespace {

const PosixCalls kSystemCalls{
    ::pread,
    ::write,
    ::pwrite,
    ::fsync,
    ::ftruncate,
    ::fallocate,
    ::rename,
    [](const char* from, const char* to) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE); },
    [](int fd, const char* name, const void* value, size_t size) { return ::fsetxattr(fd, name, value, size, 0); },
    systemUnforeseeable,
    defaultStateFolder,
    defaultRuntimeFolder,
    defaultTempFolder,
};

} // namespace

const PosixCalls& SystemPosixCalls() { return kSystemCalls; }

PosixCalls& Posix()
{
    static PosixCalls calls = kSystemCalls;
    return calls;
}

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
    FileBytes bytes{std::unique_ptr<char[]>(new (std::nothrow) char[capacity + 1]), 0};
    if (!bytes.data) FailOpen(path, ENOMEM);
    if (capacity >= kReadSideBySideFrom) {
        const int outcome = readSideBySide(f.fd, bytes.data.get(), capacity, bytes.breaks);
        if (outcome > 0) FailOpen(path, outcome);
        if (outcome == 0) bytes.size = capacity;
    }
    ReadToEnd(bytes, capacity, [&](char* into, std::size_t room, std::size_t offset) {
        for (;;) {
            const ssize_t n = Posix().pread(f.fd, into, room, off_t(offset));
            if (n >= 0) return std::size_t(n);
            if (errno != EINTR) FailOpen(path, errno);
        }
    });
    // Bytes the counting did not see (the file grew meanwhile) leave the
    // lines to be found afresh.
    if (bytes.size != capacity) bytes.breaks = {};
    return bytes;
}

FileBytes ReadStandardInput()
{
    // A file's size is known; a pipe's block grows as it is read.
    struct stat st;
    const bool file = ::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode);
    const std::size_t capacity = file ? std::size_t(st.st_size) : (std::size_t(64) << 10) - 1;
    FileBytes bytes;
    bytes.data.reset(new char[capacity + 1]);
    ReadToEnd(bytes, capacity, [](char* into, std::size_t room, std::size_t) {
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, into, room);
            if (n >= 0) return std::size_t(n);
            if (errno != EINTR) FailReadInput(errno);
        }
    });
    return bytes;
}

namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode)) return FileKind::File;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    return FileKind::Other;
}

} // namespace

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, SystemError& error)
{
    DIR* const dir = ::opendir(folder.c_str());
    if (!dir) {
        error = errno;
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* const e = ::readdir(dir);
        if (!e) break;
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry entry{std::string(name), FileKind::Missing};
        switch (e->d_type) {
        case DT_REG: entry.kind = FileKind::File; break;
        case DT_DIR: entry.kind = FileKind::Folder; break;
        case DT_LNK: entry.kind = FileKind::Link; break;
        case DT_UNKNOWN: {
            // A file system that does not tell: asked one by one.
            struct stat st;
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) entry.kind = kindOf(st.st_mode);
            break;
        }
        default: entry.kind = FileKind::Other; break;
        }
        entries.push_back(std::move(entry));
    }
    error = errno;
    ::closedir(dir);
    return error == 0;
}

RealFile RealPath(const std::string& path, SystemError* error)
{
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    struct stat st;
    if (!real || ::stat(real.get(), &st) != 0) {
        if (error) *error = errno;
        return {};
    }
    return {real.get(), kindOf(st.st_mode)};
}

std::string PathInFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

bool IsWithinFolder(const std::string& path, const std::string& folder)
{
    if (path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || (!folder.empty() && folder.back() == '/') || path[folder.size()] == '/';
}

FileIdentity IdentityAt(const std::string& path, SystemError* error)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return identityOf(st);
    if (error) *error = errno;
    return {};
}

ResolvedFile ResolveFile(const std::string& path)
{
    // The kernel follows the links, as any open does; the path it found is
    // read back from the open descriptor.
    Fd f(::open(path.c_str(), O_PATH | O_CLOEXEC));
    struct stat st;
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0) return {FullPath(path), {}};
    const std::string self = "/proc/self/fd/" + std::to_string(f.fd);
    std::string found(4096, '\0');
    const ssize_t n = ::readlink(self.c_str(), found.data(), found.size());
    struct stat there;
    if (n > 0 && std::size_t(n) < found.size()) {
        found.resize(std::size_t(n));
        // The descriptor's path is only good while the file is there under it.
        if (found[0] == '/' && ::lstat(found.c_str(), &there) == 0 && there.st_dev == st.st_dev &&
            there.st_ino == st.st_ino)
            return {found, identityOf(st)};
    }
    // Without /proc: the path as given, when nothing on it is a link to the
    // file; otherwise the file's identity stays unknown, so that a close asks
    // before writing over whatever is there.
    const std::string full = FullPath(path);
    if (::lstat(full.c_str(), &there) == 0 && there.st_dev == st.st_dev && there.st_ino == st.st_ino)
        return {full, identityOf(st)};
    FileIdentity unknown = identityOf(st);
    unknown.inode = 0;
    unknown.device = 0;
    return {full, unknown};
}

void SaveWholeFile(const std::string& path, const ByteCount& size, const ByteSource& source, bool sync,
                   FileIdentity* written)
{
    struct stat st;
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) FailCreate(path, errno);
    if (exists && S_ISLNK(st.st_mode)) {
        // A link where the file was is replaced, never followed.
        replaceByRename(source, path, path, nullptr, sync, written);
        return;
    }
    if (exists && S_ISDIR(st.st_mode)) FailCreate(path, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced; it takes the bytes itself.
        writeInPlace(size, source, path, path, sync, written);
        return;
    }

    // A file that may not be written is not replaced either, just as
    // opening it for writing would fail.
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        FailCreate(path, errno);

    // A rename would part a script from its other names.
    const bool linked = exists && st.st_nlink > 1;
    if (!linked && replaceByRename(source, path, path, exists ? &st : nullptr, sync, written)) return;
    writeInPlace(size, source, path, path, sync, written);
}

std::string SaveCopy(const std::string& path, const ByteSource& source) { return writeCopy(path, source).path; }

std::string SaveLooseCopy(const std::string& name, const ByteSource& source)
{
    return writeCopyIn({}, name, source).path;
}

} // namespace scrivelle

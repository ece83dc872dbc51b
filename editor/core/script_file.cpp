// Reading and writing script files.
//
// A read takes the whole file in one block, which the line buffer keeps.
// A save never destroys the old script: it writes a new file beside it and
// renames that over the old one only once every byte is written (and, when
// asked, on the disk), so a full disk or a crash leaves the old file whole.
#include "script_file.h"

#include "failure.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scrivelle {

namespace {

[[noreturn]] void failOpen(const std::string& path, int err)
{
    throw Failure("Cannot open file \"" + FullPath(path) + "\". " + SystemErrorText(err));
}

[[noreturn]] void failCreate(const std::string& path, int err)
{
    throw Failure("Cannot create file \"" + FullPath(path) + "\". " + SystemErrorText(err));
}

[[noreturn]] void failWrite() { throw Failure("Stream write error"); }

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

bool writeAll(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

// Streams the lines with their breaks into fd; false when a write fails.
// Lines that still lie side by side in the loaded file's block, separated by
// exactly the break to write, are passed on as one run straight from the
// block; everything else goes through the write buffer.
bool writeLines(int fd, const LineBuffer& lines, LineBreakStyle style)
{
    constexpr std::size_t kBufferSize = std::size_t(1) << 20;
    constexpr std::size_t kDirect = std::size_t(64) << 10; // written without copying
    const std::string_view brk = style == LineBreakStyle::CrLf ? "\r\n" : style == LineBreakStyle::Lf ? "\n" : "\r";
    const std::ptrdiff_t brkSize = std::ptrdiff_t(brk.size());
    if (lines.empty()) return true;

    std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    std::size_t used = 0;
    bool ok = true;
    const auto flush = [&] {
        ok = ok && writeAll(fd, buffer.get(), used);
        used = 0;
    };
    const auto put = [&](std::string_view b) {
        if (b.empty()) return;
        if (used + b.size() > kBufferSize || b.size() >= kDirect) {
            flush();
            if (b.size() >= kDirect) {
                ok = ok && writeAll(fd, b.data(), b.size());
                return;
            }
        }
        std::memcpy(buffer.get() + used, b.data(), b.size());
        used += b.size();
    };

    const std::string_view block = lines.fileBlock();
    const std::less_equal<const char*> le;
    const auto inBlock = [&](const char* p) {
        return !block.empty() && le(block.data(), p) && le(p, block.data() + block.size());
    };
    const char* runBegin = nullptr; // a run of lines inside the block
    const char* runEnd = nullptr;
    bool first = true;
    lines.forEach(LineNo(1), [&](std::string_view line) {
        if (!ok) return;
        const char* at = line.data();
        if (!first) {
            if (runBegin && inBlock(at) && at - runEnd == brkSize && std::memcmp(runEnd, brk.data(), brk.size()) == 0) {
                runEnd = at + line.size();
                return;
            }
            if (runBegin) put(std::string_view(runBegin, std::size_t(runEnd - runBegin)));
            runBegin = nullptr;
            put(brk);
        }
        first = false;
        if (inBlock(at)) {
            runBegin = at;
            runEnd = at + line.size();
        } else {
            put(line);
        }
    });
    if (runBegin) put(std::string_view(runBegin, std::size_t(runEnd - runBegin)));
    flush();
    return ok;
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

// The old way: truncate the file and write it in place. Used only where the
// folder does not let a new file be made beside it.
void writeInPlace(const LineBuffer& lines, LineBreakStyle style, const std::string& given,
                  const std::string& target, SaveOptions options)
{
    Fd f(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (f.fd < 0) failCreate(given, errno);
    if (!writeLines(f.fd, lines, style)) failWrite();
    if (options.sync && ::fsync(f.fd) != 0) failWrite();
    if (!f.close()) failWrite();
}

} // namespace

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
    std::string text = ::strerror_r(errnum, buf, sizeof buf);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

LoadedScript ReadScriptFile(const std::string& path)
{
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) failOpen(path, errno);
    struct stat st;
    if (::fstat(f.fd, &st) != 0) failOpen(path, errno);
    if (S_ISDIR(st.st_mode)) failOpen(path, EISDIR);

    // Regular files are read in one go; anything else (a pipe, a device)
    // until it reports its end.
    std::size_t capacity = S_ISREG(st.st_mode) ? std::size_t(st.st_size) : std::size_t(64) << 10;
    std::unique_ptr<char[]> data(new char[capacity + 1]);
    std::size_t size = 0;
    for (;;) {
        if (size == capacity + 1) {
            const std::size_t bigger = std::max(capacity * 2 + 1, std::size_t(64) << 10);
            std::unique_ptr<char[]> grown(new char[bigger + 1]);
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = bigger;
        }
        const ssize_t n = ::read(f.fd, data.get() + size, capacity + 1 - size);
        if (n < 0) {
            if (errno == EINTR) continue;
            failOpen(path, errno);
        }
        if (n == 0) break;
        size += std::size_t(n);
    }

    LoadedScript script;
    script.style = script.lines.adoptFile(std::move(data), size);
    return script;
}

void WriteScriptFile(const LineBuffer& lines, LineBreakStyle style, const std::string& path, SaveOptions options)
{
    const std::string target = resolveLinks(path);
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) failCreate(path, errno);
    if (exists && S_ISDIR(st.st_mode)) failCreate(path, EISDIR);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced; it takes the bytes itself.
        writeInPlace(lines, style, path, target, options);
        return;
    }

    // A file that may not be written is not replaced either, just as
    // opening it for writing would fail.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) failCreate(path, errno);

    const std::string folder = folderOf(target);
    // The new file's name stays within the system's limit on name length.
    const std::string base = std::filesystem::path(target).filename().string().substr(0, 200);
    std::string tempName;
    Fd f(createTemp(folder, base, exists ? 0600 : 0666, tempName));
    if (f.fd < 0) {
        const int err = errno;
        if ((err == EACCES || err == EPERM || err == EROFS) && exists) {
            // The folder refuses a new file, but the file itself may be written.
            writeInPlace(lines, style, path, target, options);
            return;
        }
        failCreate(path, err);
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

    if (exists) {
        // Same owner and permission bits as the file it replaces; an owner
        // that cannot be given (not running as root) stays ours.
        if (::fchown(f.fd, st.st_uid, st.st_gid) != 0) {
            // Keep going: the content matters more than the owner.
        }
        if (::fchmod(f.fd, st.st_mode & 07777) != 0) failWrite();
    }
    if (!writeLines(f.fd, lines, style)) failWrite();
    if (options.sync && ::fsync(f.fd) != 0) failWrite();
    if (!f.close()) failWrite();
    if (!exists) {
        if (::rename(tempName.c_str(), target.c_str()) != 0) failWrite();
        discard.keep = true;
    } else if (::renameat2(AT_FDCWD, tempName.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // The two names swapped in one step; the new file's name now holds
        // the old script. Swapping rather than renaming over it also spares
        // ext4 a flush of the whole new file, which it makes when a rename
        // replaces a file.
        discard.keep = true;
        ::unlink(tempName.c_str());
    } else {
        if (::rename(tempName.c_str(), target.c_str()) != 0) failWrite();
        discard.keep = true;
    }

    if (options.sync) {
        // Make the rename itself durable. Some file systems refuse to sync a
        // folder; the file is in place either way.
        Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.fd >= 0) ::fsync(dir.fd);
    }
}

} // namespace scrivelle

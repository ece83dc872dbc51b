// Helpers for the script file tests of POSIX systems: acting as an
// ordinary user, a small disk to fill, running a step in a child process
// that may not return, and the copies a save makes and the folders it may
// make them in.
#pragma once

#include "script_file_fixture.h"

#include "core/platform/posix_calls.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace scrivelle::script_fixture {

constexpr uid_t kNobody = 65534;

// Runs f in a child process, as MessageOf does; a child that has not
// returned after `seconds` is ended, so that a step which blocks or reads
// without end fails the test instead of hanging it. Outside the sanitizers
// the child may take 1 GiB of memory at most.
inline std::string MessageOfChild(const std::function<void()>& f, unsigned seconds = 5)
{
    int out[2];
    if (::pipe(out) != 0) return "(no pipe)";
    const pid_t pid = ::fork();
    if (pid < 0) return "(no child)";
    if (pid == 0) {
        ::close(out[0]);
        std::signal(SIGALRM, SIG_DFL);
        ::alarm(seconds);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        std::string m;
        try {
            m = MessageOf(f);
        } catch (const std::exception& e) {
            m = std::string("(threw ") + e.what() + ")";
        } catch (...) {
            m = "(threw)";
        }
        (void)!::write(out[1], m.data(), m.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string m;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n > 0) m.append(buf, std::size_t(n));
        else if (errno != EINTR) break;
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGALRM ? "(did not return within " + std::to_string(seconds) + " s)"
                                           : "(ended by signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return m;
}

// Acts as an ordinary user while it lives when the tests run as root, so
// that permission checks apply.
class AsOrdinaryUser {
public:
    AsOrdinaryUser()
    {
        if (::geteuid() != 0) return;
        switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (switched_) {
            (void)!::seteuid(0);
            (void)!::setegid(0);
        }
    }
    bool ok() const { return ::geteuid() != 0; }

private:
    bool switched_ = false;
};

// A file system of its own mounted at `at` while it lives: by default a
// tmpfs of 64 kB, small enough to fill. Mounting needs root.
class SmallDisk {
public:
    explicit SmallDisk(std::string at, const char* type = "tmpfs", const char* options = "size=64k")
        : at_(std::move(at))
    {
        fs::create_directory(at_);
        mounted_ = ::geteuid() == 0 && ::mount(type, at_.c_str(), type, 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    // Takes all the room that is left with the file of that name.
    void fill(const std::string& name = "fill") const
    {
        std::ofstream fill(at_ + "/" + name, std::ios::binary);
        const std::string block(4096, 'f');
        while (fill.write(block.data(), block.size())) {
        }
    }

private:
    std::string at_;
    bool mounted_ = false;
};

// The copies of texts for the file named `base` that this process made in
// the folder (NAME.unsaved-PID-XXXXXX), by their full paths.
inline std::vector<std::string> CopiesIn(const std::string& folder, const std::string& base)
{
    const std::string prefix = base + ".unsaved-" + std::to_string(::getpid()) + "-";
    std::vector<std::string> found;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0) found.push_back(e.path().string());
    }
    return found;
}

// While it lives, the folders where a copy goes when the script's own
// folder does not take it are the given ones instead of the user's.
class CopyFolders {
public:
    CopyFolders(std::string state, std::string runtime, std::string temp)
    {
        folders() = {std::move(state), std::move(runtime), std::move(temp)};
        PosixCalls& c = Posix();
        c.stateFolder = [] { return folders()[0]; };
        c.runtimeFolder = [] { return folders()[1]; };
        c.tempFolder = [] { return folders()[2]; };
    }
    ~CopyFolders()
    {
        Posix().stateFolder = SystemPosixCalls().stateFolder;
        Posix().runtimeFolder = SystemPosixCalls().runtimeFolder;
        Posix().tempFolder = SystemPosixCalls().tempFolder;
    }
    CopyFolders(const CopyFolders&) = delete;
    CopyFolders& operator=(const CopyFolders&) = delete;

private:
    static std::vector<std::string>& folders()
    {
        static std::vector<std::string> f;
        return f;
    }
};

} // namespace scrivelle::script_fixture

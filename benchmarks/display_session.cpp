// Built with the start-up figures (SCRIVELLE_WIDGET_BENCH), which link X11.
#ifdef SCRIVELLE_WIDGET_BENCH

#include "display_session.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        bool replaced = false;
        for (const std::string& x : extraEnv) replaced |= kv.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced) envText.push_back(kv);
    }
    for (const std::string& x : extraEnv) envText.push_back(x);
    std::vector<char*> env;
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(err));
    return pid;
}

void endProcess(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

DisplaySession::DisplaySession()
{
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe for Xvfb");
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (err != 0) {
        ::close(fds[0]);
        throw std::runtime_error("cannot start Xvfb");
    }
    xvfb_ = pid;
    std::string number;
    char c;
    pollfd in{fds[0], POLLIN, 0};
    while (::poll(&in, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb gave no display number");
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + name_);
    auto* d = static_cast<Display*>(display_);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XFlush(d);
}

DisplaySession::~DisplaySession()
{
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
    if (xvfb_ > 0) endProcess(xvfb_);
}

std::chrono::duration<double> DisplaySession::timeToWindow(const std::vector<std::string>& argv,
                                                           std::chrono::seconds limit)
{
    auto* d = static_cast<Display*>(display_);
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent skipped;
        XNextEvent(d, &skipped);
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(argv, {"DISPLAY=" + name_, "QT_QPA_PLATFORM=xcb"});
    const Clock::time_point deadline = start + limit;
    std::chrono::duration<double> result(-1);
    while (Clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                result = Clock::now() - start;
                break;
            }
        }
        if (result.count() >= 0) break;
        int status;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // Ended without a window.
            return std::chrono::duration<double>(-1);
        }
        pollfd x{ConnectionNumber(d), POLLIN, 0};
        ::poll(&x, 1, 50);
    }
    endProcess(pid);
    return result;
}

std::chrono::duration<double> DisplaySession::timeToExit(const std::vector<std::string>& argv)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(argv, {});
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return Clock::now() - start;
}

std::string ProgramFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

} // namespace bench

#endif // SCRIVELLE_WIDGET_BENCH

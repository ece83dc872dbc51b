// Built with the start-up figures (SCRIVELLE_WIDGET_BENCH), which link X11.
#ifdef SCRIVELLE_WIDGET_BENCH

#include "display_session.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <iterator>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Starts argv[0], which must be a path because posix_spawn does not search PATH, with this
// program's environment overridden by extraEnv. Each entry of extraEnv must have the form
// NAME=VALUE. The caller owns the returned process and has to reap it.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        bool replaced = false;
        // Compares the names including their "=": for "DISPLAY=:7" the first 8 characters must
        // match, so a variable that merely begins with DISPLAY is kept.
        for (const std::string& x : extraEnv) replaced |= kv.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
        if (!replaced) envText.push_back(kv);
    }
    for (const std::string& x : extraEnv) envText.push_back(x);
    // The pointers are taken only once envText is complete, since a later push_back could move the
    // strings and leave them dangling.
    std::vector<char*> env;
    for (std::string& e : envText) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's output and errors are discarded, so they do not mix with the benchmark's own
    // output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so strerror gets err and not errno.
    const int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(err));
    return pid;
}

// The most memory the process has had, in bytes (VmHWM), 0 when unknown.
double peakMemory(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // stod skips the blanks after the label and stops at the unit, so a value of 2048 kB gives
    // 2,097,152 bytes.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
    return 0;
}

// CPU time of all the process's threads so far, in seconds: the time on the
// CPU that the scheduler counts, in nanoseconds (schedstat), where the user
// and system times of stat only count whole ticks.
double cpuSeconds(pid_t pid)
{
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        // The first field is the time on the CPU: 2,500,000,000 adds 2.5 seconds. A thread that
        // ended between the listing and this read is passed over.
        if (stat >> ns) total += ns / 1e9;
    }
    return total;
}

// Kills the process and waits until it is reaped, so no zombie is left. Call it only for a child
// not yet reaped, because afterwards the number may belong to another process.
void endProcess(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The process that owns the window, as it names itself (_NET_WM_PID), or
// `started` when it does not. A program started under Wine runs in a
// process that Wine starts for it beside the one started here, which only
// waits.
pid_t windowProcess(Display* d, Window w, pid_t started)
{
    const Atom property = XInternAtom(d, "_NET_WM_PID", True);
    if (property == None) return started;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    pid_t owner = started;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data && type == XA_CARDINAL && format == 32 && count == 1)
        owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return owner > 0 ? owner : started;
}

} // namespace

DisplaySession::DisplaySession()
{
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("no pipe for Xvfb");
    // The write end is passed to Xvfb by number. It stays open across the start because pipe()
    // does not mark it close-on-exec, and Xvfb reports its display number on it.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The parent closes its copy of the write end after the start, so if Xvfb exits early the read
    // below meets the end of the pipe instead of waiting out the timeout.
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
    // Reads one character at a time up to the line break, waiting up to 10 seconds for each; "7"
    // and a break make the name ":7".
    pollfd in{fds[0], POLLIN, 0};
    while (::poll(&in, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb gave no display number");
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + name_);
    auto* d = static_cast<Display*>(display_);
    // Asks for map events of the root window's children. No window manager is started here, so
    // programs' top-level windows remain direct children of the root.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XFlush(d);
}

DisplaySession::~DisplaySession()
{
    // The connection closes before the server is killed; Xlib ends the whole program by default
    // when it loses its server.
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
    if (xvfb_ > 0) endProcess(xvfb_);
}

std::chrono::duration<double> DisplaySession::timeToWindow(const std::vector<std::string>& argv,
                                                           std::chrono::seconds limit)
{
    auto* d = static_cast<Display*>(display_);
    // Brings in and discards the events left by an earlier program, so that an old MapNotify is
    // not taken for the new program's window.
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
            // Windows with override_redirect, such as menus and tooltips, do not count as the
            // program's window.
            if (e.type == MapNotify && !e.xmap.override_redirect) {
                result = Clock::now() - start;
                break;
            }
        }
        if (result.count() >= 0) break;
        int status;
        // This waitpid has already reaped the process, so the return skips endProcess().
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // Ended without a window.
            return std::chrono::duration<double>(-1);
        }
        // An event from the server ends the wait at once, so the 50 ms do not add to the measured
        // time; they bound how late an exit is noticed.
        pollfd x{ConnectionNumber(d), POLLIN, 0};
        ::poll(&x, 1, 50);
    }
    endProcess(pid);
    return result;
}

// The program inherits the environment unchanged, without this session's DISPLAY. Its exit status
// is not looked at, so a failing run also yields a time.
std::chrono::duration<double> DisplaySession::timeToExit(const std::vector<std::string>& argv)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(argv, {});
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return Clock::now() - start;
}

DisplaySession::Start DisplaySession::startUntilStill(const std::vector<std::string>& argv,
                                                      const StartOptions& options)
{
    auto* d = static_cast<Display*>(display_);
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent skipped;
        XNextEvent(d, &skipped);
    }
    std::vector<std::string> env = {"DISPLAY=" + name_, "QT_QPA_PLATFORM=xcb"};
    // Where this run has no session bus, every program is pointed at none,
    // as the editor points itself: none of them starts a bus of its own
    // (dbus-launch) on the way to its first frame.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bench-has-no-session-bus");
    env.insert(env.end(), options.env.begin(), options.env.end());
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(argv, env);
    const Clock::time_point deadline = start + options.limit;
    Start result;
    Window window = 0;
    while (!window && Clock::now() < deadline) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) window = e.xmap.window;
        }
        int status;
        if (!window && ::waitpid(pid, &status, WNOHANG) == pid) return result; // ended without a window
        pollfd x{ConnectionNumber(d), POLLIN, 0};
        if (!window) ::poll(&x, 1, 5);
    }
    const int screenWidth = DisplayWidth(d, DefaultScreen(d)), screenHeight = DisplayHeight(d, DefaultScreen(d));
    // The CPU time and the memory are the window's process's; a process of
    // its own that Wine started is ended with the one started here.
    const pid_t owner = window ? windowProcess(d, window, pid) : pid;
    const auto endBoth = [&] {
        if (owner != pid) ::kill(owner, SIGKILL);
        endProcess(pid);
    };
    std::vector<char> last;
    Clock::time_point changed = Clock::now(), watchedFrom = changed;
    double cpuAtWatch = 0;
    int errors = 0;
    const auto oldHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    while (window && Clock::now() < deadline) {
        // The window's place on the screen, taken every time: a program may
        // still move or resize it.
        XWindowAttributes a;
        std::vector<char> frame;
        if (XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable) {
            const int x = std::max(0, a.x), y = std::max(0, a.y);
            const int w = std::min(a.x + a.width, screenWidth) - x, h = std::min(a.y + a.height, screenHeight) - y;
            if (w > 0 && h > 0) {
                if (XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap)) {
                    frame.assign(image->data, image->data + std::size_t(image->bytes_per_line) * unsigned(h));
                    frame.insert(frame.end(), reinterpret_cast<const char*>(&w), reinterpret_cast<const char*>(&w) + sizeof w);
                    XDestroyImage(image);
                }
            }
        } else if (++errors > 1000) {
            break;
        }
        const Clock::time_point now = Clock::now();
        const double cpu = cpuSeconds(owner);
        if (frame != last) {
            last = std::move(frame);
            changed = watchedFrom = now;
            cpuAtWatch = cpu;
        } else if (now - watchedFrom >= options.stillFor && !last.empty() &&
                   !(options.notYet && *options.notYet == last)) {
            // Still, and the program idle meanwhile: a program that shows
            // its window first and then reads the file for seconds without
            // drawing is not done.
            if (cpu - cpuAtWatch < 0.1 * std::chrono::duration<double>(options.stillFor).count()) {
                result.toStill = std::chrono::duration<double>(changed - start).count();
                break;
            }
            watchedFrom = now; // busy: watch again
            cpuAtWatch = cpu;
        }
        int status;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            XSetErrorHandler(oldHandler);
            if (owner != pid) ::kill(owner, SIGKILL);
            return result; // ended on its own
        }
        // A pause between looks, so that the server has time for the
        // program's own drawing.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XSetErrorHandler(oldHandler);
    if (result.toStill >= 0) {
        result.frame = std::move(last);
        if (options.idle.count() > 0) {
            // With the keyboard focus, as when the user looks at it: the
            // caret blinks.
            XSetInputFocus(d, window, RevertToParent, CurrentTime);
            XSync(d, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const double before = cpuSeconds(owner);
            std::this_thread::sleep_for(options.idle);
            result.idleCpuSeconds = cpuSeconds(owner) - before;
        }
        result.peakBytes = peakMemory(owner);
    }
    endBoth();
    return result;
}

// Follows the link to the running executable, so the result does not depend on the working
// directory or on how the program was called. It throws if the link cannot be read.
std::string ProgramFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

} // namespace bench

#endif // SCRIVELLE_WIDGET_BENCH

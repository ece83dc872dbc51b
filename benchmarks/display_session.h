// A private X display for the start-up benchmarks: an Xvfb of its own, and a
// watch on it that tells when a program's first top-level window is mapped.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

class DisplaySession {
public:
    // Starts Xvfb, which picks a free display number itself; throws when it
    // cannot.
    DisplaySession();
    ~DisplaySession();
    DisplaySession(const DisplaySession&) = delete;
    DisplaySession& operator=(const DisplaySession&) = delete;

    // ":N", for the DISPLAY of the programs started on it.
    const std::string& name() const { return name_; }

    // Starts `argv` on this display and returns the time from just before the
    // start until its first top-level window is mapped, then kills it
    // (SIGKILL: the program must not write anything back). A negative value
    // when no window came within `limit`.
    std::chrono::duration<double> timeToWindow(const std::vector<std::string>& argv,
                                               std::chrono::seconds limit = std::chrono::seconds(120));

    // Starts `argv` and returns the time until it has ended (a program
    // without a window, such as the floor of a load).
    std::chrono::duration<double> timeToExit(const std::vector<std::string>& argv);

    // What one start of a program with a window shows.
    struct Start {
        // From just before the start to the last change of the program's
        // window before it stayed unchanged for `stillFor` with the program
        // idle meanwhile (under a tenth of that in CPU time): its first lines
        // drawn. Negative when that did not come within the limit.
        double toStill = -1;
        double peakBytes = 0;       // the most memory the process had (VmHWM)
        double idleCpuSeconds = -1; // CPU time it took while left alone afterwards, with the focus
        std::vector<char> frame;    // the window's pixels once still
    };
    struct StartOptions {
        std::vector<std::string> env;    // NAME=VALUE, beside this program's own
        std::chrono::milliseconds stillFor{400};
        // A frame that does not count as the first lines drawn (the same
        // program's window on an empty script, which a program that maps
        // its window before it reads the file shows meanwhile).
        const std::vector<char>* notYet = nullptr;
        std::chrono::seconds idle{0};     // how long to leave it alone for idleCpuSeconds
        std::chrono::seconds limit{180};
    };
    // Starts `argv` on this display, watches its first top-level window
    // until it stays unchanged, then kills the program (SIGKILL).
    Start startUntilStill(const std::vector<std::string>& argv, const StartOptions& options);

private:
    int xvfb_ = -1;
    std::string name_;
    void* display_ = nullptr; // the watch's own connection
};

// The folder of the running benchmark program, where the program and the
// peers are built.
std::string ProgramFolder();

} // namespace bench

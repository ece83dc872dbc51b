// The host that stops waiting. Started by the Windows launcher (Game Maker
// under Wine), the program watches the launcher's process: when it ends
// while the window is open (killed, or its Wine server ended), the host has
// already read the old script back. The program then says so, once, and
// goes on; the text is still written to the file at the close.
#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

class QSocketNotifier;
class QTimer;
class QWidget;

namespace scrivelle {

// A Linux process as the launcher names itself: its id and its start time
// (in clock ticks since boot, field 22 of /proc/PID/stat), which tells it
// from a later process that got the same id.
struct LauncherProcess {
    long id = 0;
    unsigned long long start = 0;
};

// Reads "ID START"; nothing when the text is not that.
std::optional<LauncherProcess> ParseLauncherProcess(std::string_view text);

// The launcher that started the program, as its shell hands it over in the
// environment (SCRIVELLE_LAUNCHER_PROCESS), taken out of it so that nothing
// the program starts inherits it; nothing when the program was started
// otherwise.
std::optional<LauncherProcess> TakeLauncherProcess();

class HostWatch : public QObject {
public:
    // Watches the launcher that started the program, if any, and shows the
    // box over `window` once the launcher is gone.
    explicit HostWatch(QWidget* window);
    // Watches `launcher` and calls `gone` once when it has ended (from the
    // event loop, also when it had ended already).
    HostWatch(LauncherProcess launcher, std::function<void()> gone);
    ~HostWatch() override;

    // Shows the box that says the host no longer waits (not modal: editing
    // goes on).
    static void ShowHostGoneBox(QWidget* window);

private:
    void watch(LauncherProcess launcher);
    void check();
    void ended();

    std::function<void()> gone_;
    LauncherProcess launcher_;
    int endWatch_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* poll_ = nullptr;
    bool told_ = false;
};

} // namespace scrivelle

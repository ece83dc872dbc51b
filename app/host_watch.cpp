#include "app/host_watch.h"

#include "app/command_line.h"
#include "app/failure_box.h"
#include "app/host_path.h"
#include "core/file_access.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

namespace scrivelle {

namespace {

constexpr const char* kVariable = "SCRIVELLE_LAUNCHER_PROCESS";

// Whether the process runs: its stat line is there, it is no zombie and it
// started when the launcher said.
bool Runs(const LauncherProcess& p)
{
    std::ifstream in("/proc/" + std::to_string(p.id) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return false;
    // After the name: field 3 is the state, field 22 the start time.
    std::size_t at = close + 1;
    std::string fields[20];
    for (std::string& field : fields) {
        while (at < stat.size() && stat[at] == ' ') ++at;
        const std::size_t end = std::min(stat.find(' ', at), stat.size());
        field = stat.substr(at, end - at);
        at = end;
    }
    if (fields[0] == "Z" || fields[0] == "X") return false;
    const auto start = ParseLauncherProcess("1 " + fields[19]);
    return start && start->start == p.start;
}

} // namespace

std::optional<LauncherProcess> ParseLauncherProcess(std::string_view text)
{
    LauncherProcess p;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    auto [afterId, idError] = std::from_chars(at, end, p.id);
    if (idError != std::errc() || p.id <= 0 || afterId == end || *afterId != ' ') return std::nullopt;
    auto [afterStart, startError] = std::from_chars(afterId + 1, end, p.start);
    if (startError != std::errc() || afterStart != end) return std::nullopt;
    return p;
}

std::optional<LauncherProcess> TakeLauncherProcess()
{
    const char* value = std::getenv(kVariable);
    if (!value) return std::nullopt;
    const std::string text = value;
    unsetenv(kVariable);
    return ParseLauncherProcess(text);
}

HostWatch::HostWatch(QWidget* window)
    : gone_([window] { ShowHostGoneBox(window); })
{
    if (const auto launcher = TakeLauncherProcess()) watch(*launcher);
}

HostWatch::HostWatch(LauncherProcess launcher, std::function<void()> gone) : gone_(std::move(gone))
{
    watch(launcher);
}

HostWatch::~HostWatch()
{
    delete notifier_;
    if (pidfd_ >= 0) ::close(pidfd_);
}

void HostWatch::watch(LauncherProcess launcher)
{
    launcher_ = launcher;
    // A process descriptor becomes readable the moment the process ends;
    // where the system has none, the process is looked at twice a second.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(launcher.id), 0));
    if (pidfd_ >= 0) {
        notifier_ = new QSocketNotifier(pidfd_, QSocketNotifier::Read);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { ended(); });
    } else {
        poll_ = new QTimer(this);
        connect(poll_, &QTimer::timeout, this, [this] { check(); });
        poll_->start(500);
    }
    // Checked after the descriptor is open, so that a process that got the
    // launcher's id since is not taken for it.
    QTimer::singleShot(0, this, [this] { check(); });
}

void HostWatch::check()
{
    if (!Runs(launcher_)) ended();
}

void HostWatch::ended()
{
    if (notifier_) notifier_->setEnabled(false);
    if (poll_) poll_->stop();
    if (told_) return;
    told_ = true;
    if (gone_) gone_();
}

void HostWatch::ShowHostGoneBox(QWidget* window)
{
    const std::string text = InHostTerms(
        "Game Maker is no longer waiting for this script. The text will still be written to \"" +
        FullPath(ScriptPath()) + "\" when this window closes, so that it can be imported into Game Maker again.");
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(ProgramCaption()),
                                QString::fromStdString(text), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("HostGoneBox"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

} // namespace scrivelle

/*
 * Watches one process and reports its end once. The launcher's id and start time come from the
 * environment, and watch() arms either a notifier on a process descriptor or a half-second timer,
 * plus one check from the event loop. Each of these can lead to ended(), which calls gone_ only
 * the first time. Without a launcher nothing is armed.
 */
#include "app/host_watch.h"

#include "app/box_text.h"
#include "app/command_line.h"
#include "app/failure_box.h"
#include "app/handed_over.h"
#include "app/host_path.h"
#include "app/process_watch.h"
#include "core/file_access.h"

#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <charconv>
#include <string>

namespace scrivelle {

namespace {

constexpr const char* kVariable = "SCRIVELLE_LAUNCHER_PROCESS";

} // namespace

// The whole text has to match: "412 9087" gives id 412 and start 9087, while "412", "0 9087" and
// "412 9087x" give nothing.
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
    const std::optional<std::string> text = platform::TakeEnvironmentVariable(kVariable);
    if (!text) return std::nullopt;
    return ParseLauncherProcess(*text);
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
    // The notifier has no parent, so it is freed here, before the watch on its descriptor is given
    // up; the timer is a child of this object and goes with it.
    delete notifier_;
    platform::StopWatchingProcessEnd(endWatch_);
}

void HostWatch::watch(LauncherProcess launcher)
{
    launcher_ = launcher;
    // A process descriptor becomes readable the moment the process ends;
    // where the system has none, the process is looked at twice a second.
    endWatch_ = platform::WatchProcessEnd(launcher.id);
    if (endWatch_ >= 0) {
        notifier_ = new QSocketNotifier(endWatch_, QSocketNotifier::Read);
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
    if (!platform::ProcessRuns(launcher_.id, launcher_.start)) ended();
}

void HostWatch::ended()
{
    // The descriptor stays readable once the process has ended, so a notifier left enabled would
    // fire again and again. told_ covers the first check, which can still come after the notifier.
    if (notifier_) notifier_->setEnabled(false);
    if (poll_) poll_->stop();
    if (told_) return;
    told_ = true;
    if (gone_) gone_();
}

void HostWatch::ShowHostGoneBox(QWidget* window)
{
    // The path stands in double quotes because InHostTerms looks only at quoted text; the full
    // path is one of the forms that SetHostScriptPath records.
    const std::string text = InHostTerms(
        "Game Maker is no longer waiting for this script. The text will still be written to \"" +
        FullPath(ScriptPath()) + "\" when this window closes, so that it can be imported into Game Maker again.");
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(ProgramCaption()),
                                BoxText(text), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("HostGoneBox"));
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

} // namespace scrivelle

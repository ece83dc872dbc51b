/*
 * Turns the texts and options of a small tool window into searches and replacements in the script
 * editor. Each command stops the job under way, builds a matcher from the boxes, packs it with a
 * run into a Job and hands that to start(). slice() then steps the run, re-arming a timer until it
 * is done, applies the result through the editor and reports it through end(). A job counts as
 * running while job_ is set, and applying_ marks changes of the script that come from here, so
 * that scriptChanged() does not take them for the user's.
 */
#include "windows/find_window.h"

#include "commands/qt/name_box.h"
#include "resources/pictures.h"
#include "widgets/cp1252.h"
#include "widgets/script_editor.h"
#include "windows/tool_window_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace scrivelle {

namespace {

// The box's text in the script's code page; nothing when a character has no
// byte there (such a text cannot match).
std::optional<std::string> ScriptBytes(const QString& text)
{
    std::string out;
    // Whole code points, not UTF-16 units: an emoji is looked up once, not as two surrogate
    // halves. An empty text gives an empty string, which is not the same as nothing.
    for (char32_t c : text.toStdU32String()) {
        const auto byte = cp1252::FromUnicode(c);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

// For texts that must yield bytes whatever was typed: each code point without a byte becomes one
// '?', so "a", an emoji and "b" give "a?b".
std::string ScriptBytesOrQuestionMarks(const QString& text)
{
    std::string out;
    for (char32_t c : text.toStdU32String()) out += static_cast<char>(cp1252::FromUnicode(c).value_or('?'));
    return out;
}

} // namespace

// Either find or all is set, and slice() goes by whether find is null. The matcher is declared
// first and so destroyed last: it outlives the runs built from it.
struct FindWindow::Job {
    std::unique_ptr<search::Matcher> matcher;
    std::unique_ptr<search::FindRun> find;
    std::unique_ptr<search::ReplaceAllRun> all;
    QElapsedTimer clock;
};

FindWindow::FindWindow(ScriptEditor* editor, QWidget* owner)
    : QWidget(owner, Qt::Tool), editor_(editor), owner_(owner)
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find and Replace"));
    setWindowIcon(ProgramIcon());

    FindWhat = new QLineEdit(this);
    FindWhat->setObjectName(QStringLiteral("FindWhat"));
    ReplaceWith = new QLineEdit(this);
    ReplaceWith->setObjectName(QStringLiteral("ReplaceWith"));
    HoldOneScriptLine(*ReplaceWith);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(FindWhat);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceWith);

    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    WholeWord = new QCheckBox(QStringLiteral("&Whole word"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    RegularExpression = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    RegularExpression->setObjectName(QStringLiteral("RegularExpression"));

    const auto button = [this](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    FindNextButton = button("&Find Next", "FindNextButton");
    FindNextButton->setDefault(true);
    FindPreviousButton = button("Find Pre&vious", "FindPreviousButton");
    ReplaceButton = button("&Replace", "ReplaceButton");
    ReplaceAllButton = button("Replace &All", "ReplaceAllButton");
    CloseButton = button("Close", "CloseButton");

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->setWordWrap(true);
    Status->setMinimumHeight(Status->fontMetrics().height() * 2);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    // slice() scales a fraction from 0 to 1 by 1000, so 0.375 shows as 375.
    Progress->setRange(0, 1000);
    Progress->setTextVisible(false);
    Progress->setVisible(false);

    auto* boxes = new QGridLayout;
    boxes->addWidget(findLabel, 0, 0);
    boxes->addWidget(FindWhat, 0, 1);
    boxes->addWidget(replaceLabel, 1, 0);
    boxes->addWidget(ReplaceWith, 1, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(MatchCase);
    options->addWidget(WholeWord);
    options->addWidget(RegularExpression);
    options->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addLayout(options);
    left->addWidget(Status);
    left->addWidget(Progress);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {FindNextButton, FindPreviousButton, ReplaceButton, ReplaceAllButton, CloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(480, 170);

    // A lambda, because clicked carries a checked state: connected straight to find(bool), a plain
    // button would pass false and search backwards.
    connect(FindNextButton, &QPushButton::clicked, this, [this] { find(true); });
    connect(FindPreviousButton, &QPushButton::clicked, this, [this] { find(false); });
    connect(ReplaceButton, &QPushButton::clicked, this, &FindWindow::replaceOne);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &FindWindow::replaceAll);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Enter in either box is the default button's.
    connect(FindWhat, &QLineEdit::returnPressed, this, [this] { find(true); });
    connect(ReplaceWith, &QLineEdit::returnPressed, this, [this] { find(true); });

    // One shot at interval 0 fires once the event loop comes round again. slice() re-arms it while
    // work is left, so a finished job leaves no timer ticking.
    sliceTimer_.setSingleShot(true);
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &FindWindow::slice);
    connect(editor_, &ScriptEditor::Changed, this, &FindWindow::scriptChanged);
}

// Defined here, where Job is complete: unique_ptr cannot delete the type the header merely
// declares.
FindWindow::~FindWindow() = default;

void FindWindow::showOver()
{
    // Placed on the first showing alone; later ones leave the position as it is. With an owner
    // frame 800 wide at x = 100 the centre is 499, so a window 480 wide goes to x = 259.
    if (!placed_) {
        placed_ = true;
        adjustSize();
        const QRect over = owner_ ? owner_->frameGeometry() : QRect();
        if (over.isValid()) move(over.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void FindWindow::open()
{
    const std::string last = ScriptBytesOrQuestionMarks(FindWhat->text());
    const std::string text = search::InitialFindText(editor_->State(), last);
    QString shown;
    // The unsigned char matters: where char is signed, bytes from 0x80 up would reach ToUnicode as
    // negative numbers.
    for (unsigned char c : text) shown += QChar(static_cast<char16_t>(cp1252::ToUnicode(c)));
    FindWhat->setText(shown);
    showOver();
    FindWhat->setFocus(Qt::ShortcutFocusReason);
    FindWhat->selectAll();
}

// On failure the reason is already shown and finished() emitted, so callers just return. The
// options are read once here; ticking a box later does not touch a running job.
std::unique_ptr<search::Matcher> FindWindow::matcher()
{
    const auto text = ScriptBytes(FindWhat->text());
    search::SearchOptions o;
    o.matchCase = MatchCase->isChecked();
    o.wholeWord = WholeWord->isChecked();
    o.regex = RegularExpression->isChecked();
    // A character outside the code page matches nothing; nor does a text
    // with a line break, as a match lies within one line.
    if (!text || (!o.regex && text->find_first_of("\r\n") != std::string::npos)) {
        end(QStringLiteral("Not found"));
        return nullptr;
    }
    auto m = std::make_unique<search::Matcher>(*text, o);
    if (!m->ok()) {
        end(o.regex ? QStringLiteral("Error in the regular expression: %1").arg(QString::fromStdString(m->error()))
                    : QString());
        return nullptr;
    }
    return m;
}

void FindWindow::find(bool forward)
{
    if (FindWhat->text().isEmpty()) {
        open();
        return;
    }
    // Before matcher(), so that "Stopped" cannot overwrite the reason matcher() shows when it
    // fails. A second F3 during a search thus starts afresh from the editor's current state.
    stop();
    auto m = matcher();
    if (!m) return;
    auto job = std::make_unique<Job>();
    job->find = std::make_unique<search::FindRun>(editor_->State(), *m, forward);
    // Moving the unique_ptr leaves the Matcher at its address, so what the run was given as *m
    // stays good.
    job->matcher = std::move(m);
    start(std::move(job));
}

// Replaces, then searches forward, so that repeated clicks walk through the matches.
void FindWindow::replaceOne()
{
    if (FindWhat->text().isEmpty()) return;
    stop();
    auto m = matcher();
    if (!m) return;
    const std::string replacement = ScriptBytesOrQuestionMarks(ReplaceWith->text());
    applying_ = true;
    editor_->Apply([&](EditorState& s) { search::ReplaceSelectedMatch(s, *m, replacement); });
    applying_ = false;
    auto job = std::make_unique<Job>();
    // Built after Apply, since the replacement may move the places in the text from which the
    // search sets out.
    job->find = std::make_unique<search::FindRun>(editor_->State(), *m, true);
    job->matcher = std::move(m);
    start(std::move(job));
}

void FindWindow::replaceAll()
{
    if (FindWhat->text().isEmpty()) return;
    stop();
    auto m = matcher();
    if (!m) return;
    auto job = std::make_unique<Job>();
    // The replacement is turned into bytes once, at the start; typing in the box during the run
    // does not change it.
    job->all = std::make_unique<search::ReplaceAllRun>(editor_->State(), *m,
                                                       ScriptBytesOrQuestionMarks(ReplaceWith->text()));
    job->matcher = std::move(m);
    start(std::move(job));
}

void FindWindow::start(std::unique_ptr<Job> job)
{
    job_ = std::move(job);
    job_->clock.start();
    Status->clear();
    // The first slice runs at once, not through the timer. A short search is therefore over, and
    // finished() emitted, before find() returns: connect to the signal beforehand.
    slice();
}

void FindWindow::slice()
{
    if (!job_) return;
    QElapsedTimer sliceClock;
    sliceClock.start();
    const LineBuffer& lines = editor_->State().lines();
    bool done = false;
    // At least one step runs, even with a slice time of 0, so the job always moves on. The clock
    // is read between steps, so one long step can overrun the slice.
    do {
        done = job_->find ? job_->find->step(lines) : job_->all->step(lines);
    } while (!done && sliceClock.elapsed() < sliceTime_);
    if (!done) {
        if (job_->clock.elapsed() >= progressDelay_) {
            // A search begun by F3 with the window closed brings it up once it is slow, so that
            // there is progress to see and a place for Escape.
            if (!isVisible()) showOver();
            const double p = job_->find ? job_->find->progress() : job_->all->progress();
            Progress->setValue(static_cast<int>(p * 1000));
            Progress->setVisible(true);
            Status->setText(job_->find ? QStringLiteral("Searching... (Escape stops)")
                                       : QStringLiteral("Finding what to replace... (Escape stops)"));
        }
        sliceTimer_.start();
        return;
    }
    // Taken out of job_ first: end() resets job_, which would destroy the match and the
    // replacements while they are still in use below.
    const std::unique_ptr<Job> job = std::move(job_);
    const bool overLimit = job->matcher->overLimit();
    const QString limitNote = overLimit ? QStringLiteral(" (the pattern was too costly on some lines)") : QString();
    applying_ = true;
    if (job->find) {
        if (const auto& f = job->find->found()) {
            editor_->Apply([&](EditorState& s) { search::SelectMatch(s, *f); });
            // A plain hit leaves the status empty. The note starts with a blank for joining, which
            // is trimmed when it stands alone.
            end(job->find->wrapped() ? QStringLiteral("Wrapped around") + limitNote : limitNote.trimmed());
        } else {
            // F3 with the window closed has no line to tell it on.
            if (!isVisible()) QApplication::beep();
            end(QStringLiteral("Not found") + limitNote);
        }
    } else {
        const std::size_t n = job->all->count();
        // With no match Apply is not called at all, so the script is left untouched.
        if (n > 0) {
            editor_->Apply([&](EditorState& s) { search::ApplyReplaceAll(s, job->all->run()); });
            end(QStringLiteral("%1 replaced").arg(n) + limitNote);
        } else {
            end(QStringLiteral("Not found") + limitNote);
        }
    }
    applying_ = false;
}

// Shared by finished jobs, stopped ones and texts matcher() refuses. The signal comes last: a slot
// sees running() as false and can start a new search without its status being overwritten here.
void FindWindow::end(const QString& status)
{
    sliceTimer_.stop();
    job_.reset();
    Progress->setVisible(false);
    Status->setText(status);
    emit finished();
}

void FindWindow::stop()
{
    // With nothing running this neither changes the status nor emits finished(), so it can be
    // called freely.
    if (job_) end(QStringLiteral("Stopped"));
}

void FindWindow::scriptChanged()
{
    // The scan holds places in the text, which a change moves.
    if (job_ && !applying_) end(QStringLiteral("Stopped: the script changed"));
}

void FindWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape works in two stages: the first press stops a running job, the next one closes the
    // window.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (job_) stop();
        else close();
        return;
    }
    if (IsEnterKey(*e)) {
        if (!ClickFocusedButton(*this)) find(true);
        return;
    }
    // Shift is masked out, so F3 and Shift+F3 pass while Ctrl+F3 goes on to the base class.
    if (e->key() == Qt::Key_F3 && (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        find(!(e->modifiers() & Qt::ShiftModifier));
        return;
    }
    QWidget::keyPressEvent(e);
}

void FindWindow::closeEvent(QCloseEvent* e)
{
    // close() comes through here but a bare hide() does not, so hiding alone would leave a job
    // running.
    stop();
    QWidget::closeEvent(e);
}

void FindWindow::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // editor_ is a QPointer: once the editor is destroyed, null is passed here, not a dangling
    // pointer.
    HandBackKeyboard(owner_, editor_);
}

} // namespace scrivelle

/*
 * Runs the searches, replacements and match count of the Find and Replace window without blocking
 * the event loop. A command turns the boxes and options into a matcher and hands a job to start();
 * slice() then works on it for a short time per turn of the event loop and applies the outcome to
 * the editor, and end() closes it. The count runs beside this with its own job and timer. Both
 * read the script in place, so a change of its text drops them. While the window itself edits or
 * selects, applying_ is set, so that the editor's signals are not taken for the user's doing.
 */
#include "windows/find_window.h"

#include "commands/qt/name_box.h"
#include "resources/pictures.h"
#include "search/count.h"
#include "widgets/cp1252.h"
#include "widgets/key_map.h"
#include "widgets/qt_clipboard.h"
#include "widgets/script_editor.h"
#include "windows/match_highlight.h"
#include "windows/tool_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <chrono>

namespace scrivelle {

namespace {

// The box's text in the script's code page; nothing when a character has no
// byte there (such a text cannot match).
std::optional<std::string> ScriptBytes(const QString& text)
{
    std::string out;
    // Taken by whole code points, so that a character outside the basic plane is looked up once
    // and not as two surrogates.
    for (char32_t c : text.toStdU32String()) {
        const auto byte = cp1252::FromUnicode(c);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

search::SearchOptions OptionsOf(const QCheckBox* matchCase, const QCheckBox* wholeWord, const QCheckBox* regex)
{
    search::SearchOptions o;
    o.matchCase = matchCase->isChecked();
    o.wholeWord = wholeWord->isChecked();
    o.regex = regex->isChecked();
    return o;
}

// How long one slice of the count works: less than a search's, as nobody
// waits for it.
constexpr auto kCountSlice = std::chrono::milliseconds(8);
// How long after a change of the script the count starts again.
constexpr int kRecountDelayMs = 150;

QString TooCostly(LineNo line) { return QStringLiteral("the pattern was too costly on line %1").arg(line.v); }

// 12,345: the thousands parted by commas, whatever the system's language.
QString Thousands(std::size_t n)
{
    QString digits = QString::number(static_cast<qulonglong>(n));
    // Goes from the right, so that a comma put in does not shift the places still to come. 1234567
    // gets one at 4 and then at 1, giving 1,234,567; with three digits or fewer the loop does not
    // run.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return digits;
}

} // namespace

// One search or replacement under way: either find or all is set, and slice() takes all whenever
// find is null. The runs are built from *matcher, which is declared first and so destroyed last.
struct FindWindow::Job {
    std::unique_ptr<search::Matcher> matcher;
    std::unique_ptr<search::FindRun> find;
    std::unique_ptr<search::ReplaceAllRun> all;
    bool incremental = false; // typing in "Find what:": from the origin
    QElapsedTimer clock;
};

// The matcher is shared with live_, so a count keeps the one it was started with even when live_
// is replaced.
struct FindWindow::CountJob {
    std::shared_ptr<search::Matcher> matcher;
    std::unique_ptr<search::CountRun> run;
    QElapsedTimer clock;
};

FindWindow::FindWindow(ScriptEditor* editor, QWidget* owner)
    : QWidget(owner, Qt::Tool), editor_(editor), owner_(owner)
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QStringLiteral("Find and Replace"));
    setWindowIcon(ProgramIcon());

    // Each box is the line edit of a drop-down list of the run's last texts;
    // the list never completes what is typed and takes texts only from the
    // searches run.
    const auto box = [this](const char* listName, const char* editName, QLineEdit*& edit) {
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(listName));
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMaxVisibleItems(kHistory);
        list->setDuplicatesEnabled(false);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(24);
        // Takes the place of the line edit that setEditable() made; the list owns it from
        // setLineEdit() on, and the member passed in as `edit` only points to it.
        edit = new QLineEdit(list);
        edit->setObjectName(QLatin1String(editName));
        list->setLineEdit(edit);
        list->setCompleter(nullptr);
        // The list has the focus for its line edit and hands it the keys.
        list->installEventFilter(this);
        edit->installEventFilter(this);
        return list;
    };
    FindWhatList = box("FindWhatList", "FindWhat", FindWhat);
    ReplaceWithList = box("ReplaceWithList", "ReplaceWith", ReplaceWith);
    HoldOneScriptLine(*ReplaceWith);
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(FindWhat);
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(ReplaceWith);
    // Alt+N and Alt+P select the box's text also when the focus is there
    // already.
    findLabel->installEventFilter(this);
    replaceLabel->installEventFilter(this);

    MatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCase->setObjectName(QStringLiteral("MatchCase"));
    WholeWord = new QCheckBox(QStringLiteral("&Whole word"), this);
    WholeWord->setObjectName(QStringLiteral("WholeWord"));
    RegularExpression = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    RegularExpression->setObjectName(QStringLiteral("RegularExpression"));
    InSelection = new QCheckBox(QStringLiteral("In &selection"), this);
    InSelection->setObjectName(QStringLiteral("InSelection"));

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
    Status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Count = new QLabel(this);
    Count->setObjectName(QStringLiteral("Count"));
    Count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    // In thousandths: slice() multiplies a progress between 0 and 1 by 1000.
    Progress->setRange(0, 1000);
    Progress->setTextVisible(false);
    Progress->setVisible(false);

    auto* boxes = new QGridLayout;
    boxes->addWidget(findLabel, 0, 0);
    boxes->addWidget(FindWhatList, 0, 1);
    boxes->addWidget(replaceLabel, 1, 0);
    boxes->addWidget(ReplaceWithList, 1, 1);
    boxes->setColumnStretch(1, 1);
    auto* options = new QGridLayout;
    options->addWidget(MatchCase, 0, 0);
    options->addWidget(WholeWord, 0, 1);
    options->addWidget(RegularExpression, 1, 0);
    options->addWidget(InSelection, 1, 1);
    options->setColumnStretch(2, 1);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(Status, 1);
    statusLine->addWidget(Count);
    auto* left = new QVBoxLayout;
    left->addLayout(boxes);
    left->addLayout(options);
    left->addLayout(statusLine);
    left->addWidget(Progress);
    left->addStretch();
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {FindNextButton, FindPreviousButton, ReplaceButton, ReplaceAllButton, CloseButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(500, 190);

    connect(FindNextButton, &QPushButton::clicked, this, [this] { find(true); });
    connect(FindPreviousButton, &QPushButton::clicked, this, [this] { find(false); });
    connect(ReplaceButton, &QPushButton::clicked, this, &FindWindow::replaceOne);
    connect(ReplaceAllButton, &QPushButton::clicked, this, &FindWindow::replaceAll);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Typing searches as it goes; a text set otherwise (the window opening,
    // a text chosen from the list) only updates the count.
    connect(FindWhat, &QLineEdit::textEdited, this, &FindWindow::typed);
    connect(FindWhat, &QLineEdit::textChanged, this, [this] {
        // remember() may rewrite the box's text while it reorders the list; the search is still
        // the same, so the count need not start again.
        if (!remembering_) searchChanged();
    });
    for (QCheckBox* option : {MatchCase, WholeWord, RegularExpression})
        connect(option, &QCheckBox::toggled, this, &FindWindow::searchChanged);
    connect(InSelection, &QCheckBox::toggled, this, &FindWindow::inSelectionToggled);

    sliceTimer_.setSingleShot(true);
    // A zero interval lets the events already waiting, such as keys and repaints, go between two
    // slices. Being single-shot, the timer runs again only when slice() asks for it.
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &FindWindow::slice);
    countTimer_.setSingleShot(true);
    countTimer_.setInterval(0);
    connect(&countTimer_, &QTimer::timeout, this, &FindWindow::countSlice);
    recount_.setSingleShot(true);
    recount_.setInterval(kRecountDelayMs);
    connect(&recount_, &QTimer::timeout, this, &FindWindow::startCount);
    connect(editor_, &ScriptEditor::Changed, this, &FindWindow::selectionChanged);
    connect(editor_, &ScriptEditor::TextChanged, this, &FindWindow::textChanged);
    highlight_ = new MatchHighlight(editor_, this);
}

FindWindow::~FindWindow() = default;

// Fills the box from the script, shows the window and starts the count. Also called by find() when
// there is nothing to search for, so it must work with the window already open.
void FindWindow::open()
{
    const std::string last = TextToBytes(FindWhat->text());
    const EditorState& s = editor_->State();
    const std::string text = search::InitialFindText(s, last);
    const QString shown = BytesToText(text);
    if (!job_) Status->clear();
    // A selection of more than one line is what to search in.
    const bool lines = s.hasSelection() && s.selectionBegin().line != s.selectionEnd().line;
    {
        // Without the blocker setChecked() would run inSelectionToggled(), which sets range_ and
        // starts a count of its own; here the range is set by hand and the count started once,
        // below.
        const QSignalBlocker block(InSelection);
        InSelection->setChecked(lines);
        range_.reset();
        if (lines) range_ = search::SearchRange::OfSelection(s);
    }
    takeOrigin();
    FindWhat->setText(shown);
    ShowOverOwner(*this, owner_, placed_);
    // Has to come after the window is shown, as searchChanged() makes a matcher only for a visible
    // window. It is called outright because setText() signals nothing when the text stays the
    // same.
    searchChanged();
    FindWhat->setFocus(Qt::ShortcutFocusReason);
    FindWhat->selectAll();
}

// Makes a matcher from the boxes or returns null with the reason in `why`. It touches neither the
// status line nor a running job, so the count can use it after every key without disturbing a
// message.
std::unique_ptr<search::Matcher> FindWindow::build(QString& why) const
{
    const auto text = ScriptBytes(FindWhat->text());
    const search::SearchOptions o = OptionsOf(MatchCase, WholeWord, RegularExpression);
    // A character outside the code page matches nothing; nor does a text
    // with a line break, as a match lies within one line.
    if (!text || (!o.regex && text->find_first_of("\r\n") != std::string::npos)) {
        why = QStringLiteral("Not found");
        return nullptr;
    }
    auto m = std::make_unique<search::Matcher>(*text, o);
    if (!m->ok()) {
        why = o.regex ? QStringLiteral("Error in the regular expression: %1").arg(QString::fromStdString(m->error()))
                      : QString();
        return nullptr;
    }
    return m;
}

// For the commands the user gives: on null the reason has already gone to the status line through
// end(), which also emits finished(), so callers simply return.
std::unique_ptr<search::Matcher> FindWindow::matcher()
{
    QString why;
    auto m = build(why);
    if (!m) end(why);
    return m;
}

std::shared_ptr<search::Matcher> FindWindow::quietMatcher() const
{
    QString why;
    return build(why);
}

// Both the tick and a stored range are needed; with either missing the whole script is searched.
search::SearchRange FindWindow::range() const
{
    return InSelection->isChecked() && range_ ? *range_ : search::SearchRange::Whole();
}

void FindWindow::find(bool forward)
{
    if (FindWhat->text().isEmpty()) {
        open();
        return;
    }
    // The old job goes first, so that its "Stopped" cannot overwrite what the new search has to
    // say.
    stop();
    remember(FindWhatList);
    auto m = matcher();
    if (!m) return;
    auto job = std::make_unique<Job>();
    // The run is built before the matcher is moved into the job. The move hands over ownership
    // only and the matcher stays at its address; the other way round, *m would dereference a null
    // pointer.
    job->find = std::make_unique<search::FindRun>(editor_->State(), *m, forward, range());
    job->matcher = std::move(m);
    start(std::move(job));
}

// Each edit drops the search under way and starts again from the origin, not from the last match.
// After "a" was found, typing "ab" can therefore still find the same place, and a text that
// matches nothing puts the editor back where it was.
void FindWindow::typed()
{
    stop();
    if (FindWhat->text().isEmpty()) {
        restoreOrigin();
        Status->clear();
        return;
    }
    auto m = matcher();
    if (!m) {
        // A regular expression is often invalid halfway through typing, as "(" is before its
        // closing bracket. The editor goes back to the origin while the error stands in the status
        // line.
        restoreOrigin();
        return;
    }
    // From the origin's selection start, so that a selected text is found
    // where it stands.
    const Pos from = std::min(origin_.caret, origin_.anchor);
    auto job = std::make_unique<Job>();
    job->find = std::make_unique<search::FindRun>(editor_->State(), *m, true, range(), from);
    job->matcher = std::move(m);
    job->incremental = true;
    start(std::move(job));
}

// Records the selection and scroll position that searching while typing starts from and Escape
// goes back to. With moved_ false, restoreOrigin() has nothing to undo.
void FindWindow::takeOrigin()
{
    const EditorState& s = editor_->State();
    origin_ = Origin{s.caret, s.anchor, s.selectionMode, s.topLine, s.leftColumn};
    moved_ = false;
}

void FindWindow::restoreOrigin()
{
    // Only a match selected while typing sets moved_, so Escape leaves the result of an ordinary
    // Find Next selected.
    if (!moved_ || !editor_) return;
    moved_ = false;
    const Origin o = origin_;
    applying_ = true;
    editor_->Apply(
        [&](EditorState& s) {
            s.selectionMode = o.mode;
            // The places are clamped to the text as it is now, not as it was when the origin was
            // taken.
            s.caret = s.clampCaret(o.caret);
            s.anchor = o.mode == SelectionMode::Column ? s.clampCaret(o.anchor) : s.clampToText(o.anchor);
            s.topLine = o.topLine;
            s.leftColumn = o.leftColumn;
        },
        ScriptEditor::Follow::Stay);
    applying_ = false;
}

// Shared start of both replace commands. An empty "Find what:" returns before stop(), so a running
// job is left alone.
std::unique_ptr<search::Matcher> FindWindow::replaceMatcher()
{
    if (FindWhat->text().isEmpty()) return nullptr;
    stop();
    remember(FindWhatList);
    remember(ReplaceWithList);
    return matcher();
}

// Replaces the selected match, then searches for the next one. The search is built after Apply()
// so that it reads the text and caret the replacement left behind.
void FindWindow::replaceOne()
{
    auto m = replaceMatcher();
    if (!m) return;
    const std::string replacement = TextToBytes(ReplaceWith->text());
    applying_ = true;
    // Worked on as a copy, which ReplaceSelectedMatch() may adjust as the text changes length;
    // comparing it with range_ afterwards tells whether the search range moved.
    search::SearchRange inside = range();
    editor_->Apply([&](EditorState& s) { search::ReplaceSelectedMatch(s, *m, replacement, &inside); });
    applying_ = false;
    if (range_ && InSelection->isChecked() && inside != *range_) {
        range_ = inside;
        // The change of text has already made textChanged() start a count, but over the old range;
        // this starts it again over the new one and refreshes the highlighting.
        searchChanged();
    }
    auto job = std::make_unique<Job>();
    job->find = std::make_unique<search::FindRun>(editor_->State(), *m, true, range());
    job->matcher = std::move(m);
    start(std::move(job));
}

// The job only collects the matches. The text is changed in a single Apply() once the scan is
// complete, so stopping it at any earlier moment leaves the script untouched.
void FindWindow::replaceAll()
{
    auto m = replaceMatcher();
    if (!m) return;
    auto job = std::make_unique<Job>();
    job->all = std::make_unique<search::ReplaceAllRun>(editor_->State(), *m,
                                                       TextToBytes(ReplaceWith->text()), range());
    job->matcher = std::move(m);
    start(std::move(job));
}

// The first slice runs right here, so a short search is over, and job_ empty again, by the time
// this returns.
void FindWindow::start(std::unique_ptr<Job> job)
{
    job_ = std::move(job);
    job_->clock.start();
    Status->clear();
    slice();
}

void FindWindow::slice()
{
    if (!job_) return;
    const search::Deadline deadline = search::Deadline::In(std::chrono::milliseconds(sliceTime_));
    const LineBuffer& lines = editor_->State().lines();
    bool done = false;
    // Steps at least once even when the deadline has already passed, so every slice makes some
    // headway.
    do {
        done = job_->find ? job_->find->step(lines, deadline) : job_->all->step(lines, deadline);
    } while (!done && !deadline.passed());
    if (!done) {
        // Short searches end without showing any progress. A search begun with the window closed
        // brings the window up at this point, so that its progress can be seen and Escape can
        // reach it.
        if (job_->clock.elapsed() >= progressDelay_) {
            if (!isVisible()) ShowOverOwner(*this, owner_, placed_);
            const double p = job_->find ? job_->find->progress() : job_->all->progress();
            Progress->setValue(static_cast<int>(p * 1000));
            Progress->setVisible(true);
            Status->setText(job_->find ? QStringLiteral("Searching... (Escape stops)")
                                       : QStringLiteral("Finding what to replace... (Escape stops)"));
        }
        sliceTimer_.start();
        return;
    }
    // Taken out of job_ before anything is applied. Apply() sets off the editor's signals, whose
    // handlers would otherwise find a job to stop, and end() resets job_ while the results below
    // are still being read.
    const std::unique_ptr<Job> job = std::move(job_);
    applying_ = true;
    if (job->find) {
        // Asked before the match: a line that proved too costly ends the search with its own
        // message, never with "Not found".
        if (const auto& costly = job->find->costlyLine()) {
            if (job->incremental) restoreOrigin();
            if (!isVisible()) QApplication::beep();
            end(QStringLiteral("Stopped: ") + TooCostly(*costly));
        } else if (const auto& f = job->find->found()) {
            editor_->Apply([&](EditorState& s) { search::SelectMatch(s, *f); });
            // A match found while typing keeps the old origin, so that the next key searches from
            // there and Escape can go back. Any other match becomes the new origin.
            if (job->incremental) moved_ = true;
            else takeOrigin();
            keepOff(Pos(f->line, ColNo::fromOffset(static_cast<int>(f->match.offset))),
                    Pos(f->line, ColNo::fromOffset(static_cast<int>(f->match.offset + f->match.length))));
            end(job->find->wrapped() ? QStringLiteral("Wrapped around") : QString());
        } else {
            if (job->incremental) restoreOrigin();
            // F3 with the window closed has no line to tell it on.
            if (!isVisible()) QApplication::beep();
            end(QStringLiteral("Not found"));
        }
    } else if (const auto& costly = job->all->costlyLine()) {
        end(QStringLiteral("Stopped: ") + TooCostly(*costly) + QStringLiteral("; nothing was replaced"));
    } else {
        const std::size_t n = job->all->count();
        if (n > 0) {
            const bool inside = range_ && InSelection->isChecked();
            // Moved before the text changes, because Apply() makes textChanged() start a count
            // over range() at once.
            if (inside) range_ = search::AfterRun(*range_, *job->all->run());
            editor_->Apply([&](EditorState& s) { search::ApplyReplaceAll(s, job->all->run()); });
            takeOrigin();
            // That count already covers the new range, but the highlighting still has the old one.
            if (inside) highlight_->setSearch(live_, range());
            end(QStringLiteral("%1 replaced").arg(n));
        } else {
            end(QStringLiteral("Not found"));
        }
    }
    applying_ = false;
}

// Every way a job ends passes through here. finished() comes last, when the job, timer, progress
// bar and status are settled, so a listener may start another search.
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
    if (job_) end(QStringLiteral("Stopped"));
}

// The editor's signal can come without a move of the selection, so the present one is compared
// with the last seen. seen_ is updated even while applying_ is set; otherwise the next signal
// would take this window's own selection for a move by the user.
void FindWindow::selectionChanged()
{
    if (!editor_) return;
    const EditorState& s = editor_->State();
    const Selection now{s.caret, s.anchor, s.selectionMode};
    const bool moved = !(now == seen_);
    seen_ = now;
    if (applying_ || !moved) return;
    // A caret moved meanwhile is where the next search starts from.
    if (job_) end(QStringLiteral("Stopped: the script changed"));
    // A selection made in the editor while the window is open is where "In
    // selection" searches from then on.
    if (InSelection->isChecked() && s.hasSelection()) {
        range_ = search::SearchRange::OfSelection(s);
        searchChanged();
    }
    // In an open window the origin follows the user's caret; open() takes a new one in any case.
    if (isVisible()) takeOrigin();
}

void FindWindow::textChanged()
{
    // The scan holds places in the text, which a change moves.
    if (job_ && !applying_) end(QStringLiteral("Stopped: the script changed"));
    if (!isVisible()) return;
    // After a replacement of this window's, counted again at once; after
    // typing in the editor, a moment after the last change, so that not
    // every key starts a count.
    if (applying_) {
        startCount();
        return;
    }
    // A count half done holds places in the old text, so it is dropped at once. recount_ begins
    // afresh with each change: with keys 100 ms apart its 150 ms never run out, and counting
    // starts only after the last key.
    count_.reset();
    countTimer_.stop();
    recount_.start();
}

void FindWindow::inSelectionToggled(bool on)
{
    range_.reset();
    if (on) range_ = search::SearchRange::OfSelection(editor_->State());
    searchChanged();
}

// Brings the highlighting and the count into line with the boxes, options and range. With the
// window hidden or the pattern invalid live_ is null, and both are emptied.
void FindWindow::searchChanged()
{
    // Only the open window counts and shows the matches; open() sets them
    // going once it shows.
    live_ = isVisible() ? quietMatcher() : nullptr;
    highlight_->setSearch(live_, range());
    startCount();
}

void FindWindow::startCount()
{
    // Everything left from an earlier count goes first, the delayed start included, or the same
    // text would be counted twice.
    recount_.stop();
    countTimer_.stop();
    count_.reset();
    if (!live_ || !editor_ || !isVisible()) {
        showCount(QString());
        return;
    }
    count_ = std::make_unique<CountJob>();
    count_->run = std::make_unique<search::CountRun>(editor_->State().lines(), *live_, range());
    count_->matcher = live_;
    count_->clock.start();
    countSlice();
}

void FindWindow::countSlice()
{
    if (!count_ || !editor_) return;
    const search::Deadline deadline = search::Deadline::In(kCountSlice);
    const LineBuffer& lines = editor_->State().lines();
    bool done = false;
    do {
        done = count_->run->step(lines, deadline);
    } while (!done && !deadline.passed());
    if (!done) {
        // Set directly and not through showCount(), which emits counted(): that signal stands for
        // a settled count, not for one still running.
        Count->setText(QStringLiteral("Counting..."));
        countTimer_.start();
        return;
    }
    // Moved out first, so that count_ is already empty when showCount() emits counted() and a
    // listener may start a new count.
    const std::unique_ptr<CountJob> job = std::move(count_);
    const search::CountRun& run = *job->run;
    QString text;
    // The order matters: a count cut short by a costly line or by the limit has a number too, but
    // not the full one.
    if (run.costlyLine()) text = TooCostly(*run.costlyLine());
    else if (run.pastLimit()) text = QStringLiteral("more than %1 matches").arg(Thousands(search::kCountLimit));
    else if (run.count() == 0) text = QStringLiteral("No matches");
    else if (run.count() == 1) text = QStringLiteral("1 match");
    else text = QStringLiteral("%1 matches").arg(Thousands(run.count()));
    showCount(text);
}

void FindWindow::showCount(const QString& text)
{
    Count->setText(text);
    emit counted();
}

// Moves the window off the given cells when it covers them. With the line at y 300 and a height of
// 16 the area to keep free runs from 284 to 331, three lines. A window 190 high would then go to y
// 94 if the screen has that room above, else to 332 below.
void FindWindow::keepOff(Pos from, Pos to)
{
    if (!isVisible() || !editor_) return;
    const int lh = editor_->LineHeight();
    QWidget* view = editor_->viewport();
    const QPoint a = view->mapToGlobal(editor_->CellTopLeft(from));
    const QPoint b = view->mapToGlobal(editor_->CellTopLeft(to));
    // Cells scrolled off to the left do not count: the area begins no further left than the edge
    // of the gutter.
    const int left = std::max(std::min(a.x(), b.x()), view->mapToGlobal(QPoint(editor_->GutterWidth(), 0)).x());
    const int right = std::max(a.x(), b.x()) + editor_->CharWidth();
    // The cells and a line's room above and below them.
    const QRect target(QPoint(left, a.y() - lh), QPoint(right, a.y() + 2 * lh - 1));
    const QRect frame = frameGeometry();
    if (!frame.intersects(target)) return;
    const QScreen* screen = this->screen();
    // With no screen known a very large area stands in, so that the window can still be placed.
    const QRect room = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 16, 1 << 16));
    const int above = target.top() - frame.height();
    const int below = target.bottom() + 1;
    int y;
    // Above is preferred, then below. When neither side holds the whole window it goes to the
    // screen edge on the roomier side and may still cover part of the area. A QRect's bottom() is
    // its last row, hence the + 1 in these sums.
    if (above >= room.top()) y = above;
    else if (below + frame.height() <= room.bottom() + 1) y = below;
    else y = target.top() - room.top() > room.bottom() - target.bottom() ? room.top() : room.bottom() + 1 - frame.height();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow; a window wider than the screen is set against its left edge.
    const int x = std::clamp(frame.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
    move(x, y);
}

void FindWindow::keepOffCaretLine()
{
    if (!editor_) return;
    const EditorState& s = editor_->State();
    const LineNo n = s.caret.line;
    // The caret's whole line as far as it could be visible, with a minimum of 1 so that an empty
    // line still has a span to keep free.
    keepOff(Pos(n, ColNo(1)), Pos(n, ColNo::fromOffset(std::max(1, std::min(s.lineLength(n), s.visibleColumns)))));
}

// Puts the box's text at the head of its list, without duplicates and with at most kHistory
// entries. With a, b, c in the list, searching for b gives b, a, c.
void FindWindow::remember(QComboBox* list)
{
    QLineEdit* edit = list->lineEdit();
    const QString text = edit->text();
    if (text.isEmpty()) return;
    if (list->count() > 0 && list->itemText(0) == text) return;
    remembering_ = true;
    // Changing the list can rewrite the line edit and lose its cursor and selection, so both are
    // noted here and put back at the end.
    const int cursor = edit->cursorPosition();
    const int selStart = edit->selectionStart();
    const int selLength = edit->selectedText().size();
    const QSignalBlocker block(list);
    // Case counts, as "Foo" and "foo" are different searches and each keeps its own entry.
    const int was = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (was >= 0) list->removeItem(was);
    list->insertItem(0, text);
    while (list->count() > kHistory) list->removeItem(list->count() - 1);
    list->setCurrentIndex(0);
    if (edit->text() != text) edit->setText(text);
    if (selStart >= 0 && selLength > 0) edit->setSelection(selStart, selLength);
    else edit->setCursorPosition(cursor);
    remembering_ = false;
}

bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the label from handling its access key itself, which would move the
    // focus without selecting the text.
    if (event->type() == QEvent::Shortcut) {
        // A label's access letter: the focus to its box with the text
        // selected, whether or not the focus was there.
        if (auto* label = qobject_cast<QLabel*>(watched)) {
            if (auto* edit = qobject_cast<QLineEdit*>(label->buddy())) {
                edit->setFocus(Qt::ShortcutFocusReason);
                edit->selectAll();
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress &&
        (watched == FindWhat || watched == ReplaceWith || watched == FindWhatList || watched == ReplaceWithList)) {
        // Enter, Escape and F3 in a box are the window's, once each: the box
        // and its list see none of them.
        bool handled = false;
        keyDown(static_cast<QKeyEvent*>(event), handled);
        if (handled) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the window's own keys, whether they come from a box through eventFilter() or straight
// from keyPressEvent(). `handled` starts out true, and only a key that matches nothing here gets
// it set back to false.
void FindWindow::keyDown(QKeyEvent* e, bool& handled)
{
    handled = true;
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (job_) {
            // Read before stop(), which destroys the job. Escape during an ordinary search only
            // stops it and a second Escape closes the window; during a search from typing, one
            // Escape stops it, puts the origin back and closes.
            const bool incremental = job_->incremental;
            stop();
            if (!incremental) return;
        }
        restoreOrigin();
        close();
        return;
    }
    if (IsEnterKey(*e)) {
        // Enter on a focused button presses that button; anywhere else it means Find Next.
        if (!ClickFocusedButton(*this)) find(true);
        return;
    }
    if (const auto command = CommandKeyOf(*e);
        command == ProgramCommand::FindNext || command == ProgramCommand::FindPrevious) {
        find(command == ProgramCommand::FindNext);
        return;
    }
    handled = false;
}

void FindWindow::keyPressEvent(QKeyEvent* e)
{
    bool handled = false;
    keyDown(e, handled);
    if (!handled) QWidget::keyPressEvent(e);
}

void FindWindow::closeEvent(QCloseEvent* e)
{
    stop();
    QWidget::closeEvent(e);
}

// Drops what belongs to the open window. A job is not touched here, as a search started by key may
// run with the window closed; closing the window stops it in closeEvent().
void FindWindow::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // The count, the backgrounds and the range of "In selection" are the
    // open window's.
    count_.reset();
    countTimer_.stop();
    recount_.stop();
    live_.reset();
    highlight_->clear();
    {
        // Unticking would otherwise run inSelectionToggled() and through it start a new round of
        // searchChanged(), just as everything is being put away.
        const QSignalBlocker block(InSelection);
        InSelection->setChecked(false);
    }
    range_.reset();
    HandBackKeyboard(owner_, editor_);
}

} // namespace scrivelle

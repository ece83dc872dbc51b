/*
 * Checks the script for syntax errors in the background and marks them over the editor with a bar
 * in the gutter and a wave under the token. A text change moves the old marks along with their
 * lines, drops any check under way and starts a delay; after it the check runs in short slices
 * from a zero timer, and its result replaces the marks. The next-error key finishes the check
 * early, moves the caret to the following error and shows its message. If that takes too long, the
 * slices go on and the answer comes when they end. A running check reads the editor's lines in
 * place, so it must not outlive a change to them.
 */
#include "widgets/syntax_marks.h"

#include "core/commands.h"
#include "widgets/hint_colours.h"
#include "widgets/script_editor.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace scrivelle {

namespace {

// The error red that the argument hint shares.
const QColor kMarkColor = HintErrorColour();

// Strictly before in reading order: an error exactly at p does not count as before it.
bool Before(const gml::SyntaxError& e, Pos p) { return e.line < p.line || (e.line == p.line && e.column < p.col); }

} // namespace

// Drawn over the editor's viewport, letting every mouse event through to it:
// the marks come on top of whatever the editor draws, and every repaint of
// the editor repaints them as well.
class SyntaxMarks::Overlay : public QWidget {
public:
    // As a child of the viewport the overlay is destroyed together with it, while marks_ is a
    // plain reference to its maker.
    Overlay(SyntaxMarks& marks, QWidget* viewport) : QWidget(viewport), marks_(marks)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(viewport->rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent* e) override { marks_.paintMarks(this, e->rect()); }

private:
    SyntaxMarks& marks_;
};

SyntaxMarks::SyntaxMarks(ScriptEditor* editor, QObject* parent)
    : QObject(parent), editor_(editor), overlay_(new Overlay(*this, editor->viewport()))
{
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, &SyntaxMarks::startCheck);
    // An interval of 0 fires whenever the event loop comes round, so typing and painting get their
    // turn between slices.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &SyntaxMarks::slice);
    checkingTip_.setSingleShot(true);
    connect(&checkingTip_, &QTimer::timeout, this, [this] {
        if (answerWaiting_) showTip(QStringLiteral("Checking\u2026"));
    });
    connect(editor, &ScriptEditor::TextChanged, this, &SyntaxMarks::textChanged);
    connect(editor, &ScriptEditor::CommandKeyPressed, this, [this](ProgramCommand c) {
        if (c == ProgramCommand::NextError) GoToNextError();
    });
    editor_->viewport()->installEventFilter(this);
    // Sets off the first check, for the text the editor already holds.
    textChanged();
}

SyntaxMarks::~SyntaxMarks() = default;

void SyntaxMarks::textChanged()
{
    if (editor_) followLines(editor_->LastLineEdits());
    // The check reads the buffer in place: a change ends it.
    check_.reset();
    slices_.stop();
    if (!answerWaiting_) {
        // Starting again pushes the check back, so while typing goes on it waits until kDelayMs
        // after the last change.
        delay_.start();
        return;
    }
    // F9 waits: the check of the new text at once.
    delay_.stop();
    if (editor_) check_ = std::make_unique<gml::SyntaxCheck>(editor_->State().lines());
    slices_.start();
}

void SyntaxMarks::followLines(const LineEdits& edits)
{
    if (errors_.empty() || edits.empty()) return;
    std::vector<gml::SyntaxError> kept;
    kept.reserve(errors_.size());
    for (gml::SyntaxError e : errors_) {
        const std::optional<LineNo> now = edits.follow(e.line);
        if (!now) continue;
        e.line = *now;
        kept.push_back(std::move(e));
    }
    if (kept == errors_) return;
    // The editor repaints the lines from the change on, which holds every
    // mark that moved or went.
    errors_ = std::move(kept);
    emit MarksChanged();
}

void SyntaxMarks::startCheck()
{
    if (!editor_) return;
    check_ = std::make_unique<gml::SyntaxCheck>(editor_->State().lines());
    slice();
}

// Does one portion of the check, then starts the timer again while workFor reports work left. The
// portion is 500 microseconds in the background, and kF9SliceMs when the user is waiting for the
// answer.
void SyntaxMarks::slice()
{
    using namespace std::chrono_literals;
    if (!editor_) check_.reset(); // the lines it read are gone
    if (!check_) {
        answerWaiting_ = false;
        checkingTip_.stop();
        return;
    }
    const std::chrono::nanoseconds budget = answerWaiting_ ? std::chrono::milliseconds(kF9SliceMs) : 500us;
    if (check_->workFor(budget)) {
        slices_.start();
        return;
    }
    finish();
}

// Needs a check that has run to its end. The errors are put in place before answer() searches
// them, and MarksChanged goes out only when the list differs from the old one.
void SyntaxMarks::finish()
{
    slices_.stop();
    std::vector<gml::SyntaxError> found = check_->errors();
    check_.reset();
    if (found != errors_) {
        errors_ = std::move(found);
        if (overlay_) overlay_->update();
        emit MarksChanged();
    }
    if (answerWaiting_) {
        answerWaiting_ = false;
        checkingTip_.stop();
        answer();
    }
}

// Returns true when errors_ fits the present text. A running delay means the text changed since
// the last check, so a new one starts here; a check already under way is carried on; with neither,
// there is nothing to do. On false the slices finish the work.
bool SyntaxMarks::CheckNow(int budgetMs)
{
    if (!editor_) return true;
    if (delay_.isActive()) {
        delay_.stop();
        check_ = std::make_unique<gml::SyntaxCheck>(editor_->State().lines());
    }
    if (!check_) return true;
    if (check_->workFor(std::chrono::milliseconds(budgetMs))) {
        slices_.start();
        return false;
    }
    finish();
    return true;
}

// Gives the left and right x, the right one excluded. An error past the end is drawn on the cell
// just after the text: on a line of 10 characters, column 20 becomes the span 11 to 12. Column 8
// with length 5 is cut to 8 to 12. A length of 0 counts as 1.
std::pair<int, int> SyntaxMarks::UnderlineSpan(const gml::SyntaxError& e) const
{
    const LineBuffer& lines = editor_->State().lines();
    if (e.line.v < 1 || e.line.v > lines.count()) return {0, 0};
    const int len = lines.length(e.line);
    const int from = std::min(e.column.v, len + 1);
    const int to = std::min(from + std::max(e.length, 1), len + 2);
    const int x0 = editor_->CellTopLeft(Pos(e.line, ColNo(from))).x();
    int x1 = editor_->CellTopLeft(Pos(e.line, ColNo(to))).x();
    if (x1 <= x0) x1 = x0 + editor_->CharWidth();
    return {x0, x1};
}

void SyntaxMarks::paintMarks(QWidget* overlay, const QRect& area)
{
    if (errors_.empty()) return;
    const EditorState& s = editor_->State();
    const int lh = editor_->LineHeight();
    const LineNo first = s.topLine;
    const LineNo last(s.topLine.v + s.visibleLines);
    QPainter p(overlay);
    p.setClipRect(area);
    // The binary search needs errors_ in line order, and so do both early exits from the loop.
    const auto from = std::lower_bound(errors_.begin(), errors_.end(), first,
                                       [](const gml::SyntaxError& e, LineNo n) { return e.line < n; });
    for (auto it = from; it != errors_.end() && it->line <= last; ++it) {
        if (it->line.v > s.lines().count()) break;
        const int y = (it->line.v - s.topLine.v) * lh;
        p.fillRect(QRect(0, y, kGutterMarkWidth, lh), kMarkColor);

        // A wave of two pixels' height under the token, in the text area.
        const auto [x0, x1] = UnderlineSpan(*it);
        p.save();
        // Keeps the wave of a token that is scrolled partly off to the left from running across
        // the gutter.
        p.setClipRect(QRect(editor_->GutterWidth(), y, overlay->width(), lh).intersected(area));
        QPainterPath wave;
        const int base = y + lh - 2;
        wave.moveTo(x0, base);
        // Rises and falls by two pixels every two, cut off at x1: from 40 to 47 the points are 42
        // up, 44 down, 46 up and 47 down.
        for (int x = x0, up = 1; x < x1; x += 2, up = -up) wave.lineTo(std::min(x + 2, x1), base - (up > 0 ? 2 : 0));
        p.setPen(QPen(kMarkColor, 1));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.drawPath(wave);
        p.restore();
    }
}

const gml::SyntaxError* SyntaxMarks::errorAt(QPoint point) const
{
    const EditorState& s = editor_->State();
    const int row = point.y() / editor_->LineHeight();
    // Needed because division rounds towards zero: a y of -5 would otherwise count as row 0. In
    // the gutter the first error of the line answers for any x; in the text the point has to lie
    // on the underline.
    if (point.y() < 0) return nullptr;
    const LineNo line(s.topLine.v + row);
    for (const gml::SyntaxError& e : errors_) {
        if (e.line != line) continue;
        if (point.x() < editor_->GutterWidth()) return &e;
        const auto [x0, x1] = UnderlineSpan(e);
        if (point.x() >= x0 && point.x() < x1) return &e;
    }
    return nullptr;
}

QString SyntaxMarks::MessageAt(QPoint viewportPoint) const
{
    const gml::SyntaxError* e = errorAt(viewportPoint);
    return e ? QString::fromStdString(e->message) : QString();
}

// Returns the message shown, or an empty string when the answer is still to come or the editor has
// gone.
QString SyntaxMarks::GoToNextError()
{
    if (!editor_) return QString();
    if (answerWaiting_) return QString(); // the answer comes with the check
    // F9 right after typing: the check of the text as it is now; what it
    // does not finish at once it finishes in slices, and answers then.
    if (!CheckNow(kF9AtOnceMs)) {
        answerWaiting_ = true;
        checkingTip_.start(kCheckingTipMs);
        return QString();
    }
    return answer();
}

QString SyntaxMarks::answer()
{
    if (!editor_) return QString();
    QString tip = QStringLiteral("No syntax errors");
    if (!errors_.empty()) {
        const Pos caret = editor_->State().caret;
        // Looks for the first error after the caret, passing over one exactly at it, so that
        // repeated presses walk through the list. Past the last it wraps to the first; a lone
        // error under the caret is found again.
        auto next = std::find_if(errors_.begin(), errors_.end(), [&](const gml::SyntaxError& e) {
            return !Before(e, caret) && !(e.line == caret.line && e.column == caret.col);
        });
        if (next == errors_.end()) next = errors_.begin();
        // A copy, because moving the caret sends signals, and a receiver could bring about a new
        // errors_ while the message is still needed.
        const gml::SyntaxError e = *next;
        editor_->Apply([&](EditorState& s) { SetCaret(s, Pos(e.line, e.column)); });
        tip = QString::fromStdString(e.message);
    }
    showTip(tip);
    return tip;
}

void SyntaxMarks::showTip(const QString& tip)
{
    if (!editor_) return;
    const QPoint at = editor_->CaretScreenPosition() + QPoint(0, editor_->LineHeight());
    QToolTip::showText(at, tip, editor_->viewport());
}

bool SyntaxMarks::eventFilter(QObject* watched, QEvent* event)
{
    if (editor_ && watched == editor_->viewport()) {
        if (event->type() == QEvent::Resize) {
            // The overlay is in no layout, so its size has to follow the viewport's by hand.
            overlay_->setGeometry(editor_->viewport()->rect());
        } else if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString message = MessageAt(help->pos());
            if (message.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(help->globalPos(), message, editor_->viewport());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace scrivelle

/*
 * Paints a translucent background behind each match on the editor's visible lines, using a child
 * widget laid over the viewport. A new search or a text change empties the per-line cache and asks
 * for a repaint; the paint then searches just the lines it needs and fills the cache again. When
 * the time budget runs out, a zero-interval timer requests another paint, so a long search is
 * spread over several passes of the event loop.
 */
#include "windows/match_highlight.h"

#include "search/line_matches.h"
#include "widgets/script_editor.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace scrivelle {

namespace {

// What one paint may spend finding the matches of lines not yet drawn.
constexpr auto kPaintBudget = std::chrono::microseconds(6000);

} // namespace

// Drawn over the editor's viewport, letting every mouse event through.
class MatchHighlight::Overlay : public QWidget {
public:
    Overlay(MatchHighlight& owner, QWidget* viewport) : QWidget(viewport), owner_(owner)
    {
        setObjectName(QStringLiteral("MatchHighlight"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(viewport->rect());
    }

protected:
    void paintEvent(QPaintEvent* e) override { owner_.paint(this, e->rect()); }

private:
    MatchHighlight& owner_;
};

QColor MatchHighlight::Colour() { return QColor(0xFF, 0xD8, 0x40, 0x70); }

MatchHighlight::MatchHighlight(ScriptEditor* editor, QObject* parent)
    : QObject(parent), editor_(editor), overlay_(new Overlay(*this, editor->viewport()))
{
    overlay_->hide();
    more_.setSingleShot(true);
    more_.setInterval(0);
    // The search may have been cleared between the timer's start and its firing, hence the second
    // look at showing().
    connect(&more_, &QTimer::timeout, this, [this] {
        if (overlay_ && showing()) overlay_->update();
    });
    connect(editor, &ScriptEditor::TextChanged, this, &MatchHighlight::textChanged);
    editor->viewport()->installEventFilter(this);
}

MatchHighlight::~MatchHighlight()
{
    // The editor may already be gone; editor_ is a QPointer and is then null.
    if (editor_) editor_->viewport()->removeEventFilter(this);
}

void MatchHighlight::setSearch(std::shared_ptr<const search::Matcher> matcher, search::SearchRange range)
{
    matcher_ = std::move(matcher);
    range_ = range;
    // Cached matches belong to the previous matcher and range, so they go before the next paint
    // can draw them.
    found_.clear();
    costly_ = false;
    more_.stop();
    if (!overlay_) return;
    overlay_->setVisible(matcher_ != nullptr);
    if (matcher_) {
        overlay_->raise();
        overlay_->update();
    }
}

void MatchHighlight::textChanged()
{
    found_.clear();
    costly_ = false;
    if (overlay_ && showing()) overlay_->update();
}

std::vector<search::Match> MatchHighlight::shownOn(LineNo n) const
{
    const auto it = found_.find(n.v);
    return it == found_.end() ? std::vector<search::Match>() : it->second.matches;
}

bool MatchHighlight::eventFilter(QObject* watched, QEvent* event)
{
    // No layout manages the overlay, so it has to follow the viewport's size by hand. The event is
    // still passed on.
    if (editor_ && overlay_ && watched == editor_->viewport() && event->type() == QEvent::Resize)
        overlay_->setGeometry(editor_->viewport()->rect());
    return QObject::eventFilter(watched, event);
}

void MatchHighlight::paint(QWidget* overlay, const QRect& area)
{
    if (!editor_ || !matcher_ || costly_) return;
    const EditorState& s = editor_->State();
    const LineBuffer& lines = s.lines();
    const int lh = editor_->LineHeight();
    const int cw = editor_->CharWidth();
    // Every character takes at least one cell: what begins at this byte or
    // later lies right of the view.
    const auto upTo = static_cast<std::size_t>(s.leftColumn.offset() + s.visibleColumns + 1);
    const search::Deadline deadline = search::Deadline::In(kPaintBudget);
    const Pos selBegin = s.selectionBegin(), selEnd = s.selectionEnd();
    const bool oneLineSelection = s.hasSelection() && selBegin.line == selEnd.line;

    QPainter p(overlay);
    p.setClipRect(QRect(editor_->GutterWidth(), 0, overlay->width() - editor_->GutterWidth(), overlay->height())
                      .intersected(area));
    const QColor colour = Colour();
    bool unfinished = false;
    const int firstRow = std::max(0, area.top() / lh);
    const int lastRow = std::min(s.visibleLines, area.bottom() / lh);
    for (int row = firstRow; row <= lastRow; ++row) {
        const LineNo n(s.topLine.v + row);
        if (n.v > lines.count()) break;
        auto it = found_.find(n.v);
        // A cached line is searched again if its search was cut short or stopped left of the
        // present view. With leftColumn offset 10 and 80 visible columns upTo is 91; scrolling
        // right by one makes it 92 and a new search is due, while scrolling left reuses the
        // result.
        if (it == found_.end() || !it->second.complete || it->second.upTo < upTo) {
            if (deadline.passed()) {
                unfinished = true;
                // Goes on instead of stopping, because later rows may be cached and can still be
                // drawn.
                continue;
            }
            const search::LineMatches m = search::MatchesInLine(*matcher_, lines, n, range_, upTo, deadline);
            if (m.costly) {
                // Stays set until the search or the text changes, so repaints don't run the costly
                // pattern again.
                costly_ = true;
                found_.clear();
                return;
            }
            it = found_.insert_or_assign(n.v, Found{m.matches, upTo, m.complete}).first;
            if (!m.complete) unfinished = true;
        }
        const int y = row * lh;
        for (const search::Match& m : it->second.matches) {
            if (m.length == 0) continue; // nothing to put a background behind
            const Pos from(n, ColNo::fromOffset(static_cast<int>(m.offset)));
            // The end is exclusive: offset 4 with length 3 spans offsets 4 to 7.
            const Pos to(n, ColNo::fromOffset(static_cast<int>(m.offset + m.length)));
            // The current match shows as the selection.
            if (oneLineSelection && from == selBegin && to == selEnd) continue;
            const int x0 = editor_->CellTopLeft(from).x();
            // At least one cell wide, so a match whose two ends land on the same x remains
            // visible.
            const int x1 = std::max(editor_->CellTopLeft(to).x(), x0 + cw);
            p.fillRect(QRect(x0, y, x1 - x0, lh), colour);
        }
    }
    if (unfinished) more_.start();
}

} // namespace scrivelle

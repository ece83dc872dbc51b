// The completion popups' share of a keystroke and of an opening.
//
// Keystroke: a letter typed into the open built-in functions popup (1023
// entries after the start-up adjustment), which types it into the editor
// and rebuilds the shown list from the whole list; under 100 microseconds.
// The rebuild alone is measured beside it. Opening: the delay's end with
// two letters in front of the caret, which takes the current text, matches
// the list and opens the popup; the core's part stays under 1 ms. When the
// benchmark program links the widgets (SCRIVELLE_WIDGET_BENCH), the whole
// opening on screen is measured too, from the timer's expiry to the popup's
// window shown and drawn (on Qt's offscreen platform): within one frame,
// 16 ms.
#include "figures.h"

#include "core/completion.h"
#include "core/completion_text.h"
#include "../tests/unit/raw_lines.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

CompletionEnvironment FixedTime(std::int64_t& now)
{
    return {[&now] { return now; }, [] { return true; }};
}

EditorState OneLine(std::string_view text)
{
    EditorState s;
    RawLines::insertLine(s.doc, LineNo(1), text);
    s.caret = s.anchor = Pos(LineNo(1), ColNo::fromOffset(static_cast<int>(text.size())));
    return s;
}

void Keystroke(benchmark::State& state)
{
    std::int64_t now = 0;
    EditorState s = OneLine("x = ");
    CompletionMachine m(FixedTime(now));
    m.applyStartupAdjustment();
    m.keyDown(s, CompletionKey::F, Ctrl); // open on an empty current text: all 1023 entries
    if (m.shownCount(Popup::SynCompletionProposal1) != 1023) state.SkipWithError("popup did not open with every entry");
    for (auto _ : state) {
        const auto t0 = Clock::now();
        m.typed(s, 'd');
        const auto t1 = Clock::now();
        m.keyDown(s, CompletionKey::Backspace, NoMod); // back to the empty text, untimed
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(Keystroke)->Name("Completion/Keystroke")->UseManualTime();

void Rebuild(benchmark::State& state)
{
    CompletionSettings set = SynCompletionProposal1Settings();
    ApplyStartupAdjustment(set);
    std::vector<int> shown;
    for (auto _ : state) {
        MatchEntries(set.itemList, "d", shown);
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(Rebuild)->Name("Completion/Rebuild");

void OpenAtDelayEnd(benchmark::State& state)
{
    std::int64_t now = 0;
    EditorState s = OneLine("x = ");
    CompletionMachine m(FixedTime(now));
    m.applyStartupAdjustment();
    for (auto _ : state) {
        state.PauseTiming();
        m.typed(s, 'd');
        TypeChar(s, 'd');
        m.typed(s, 'r');
        TypeChar(s, 'r');
        now += 500;
        state.ResumeTiming();
        m.timerExpired(s);
        state.PauseTiming();
        if (!m.openPopup()) state.SkipWithError("popup did not open");
        m.keyDown(s, CompletionKey::Escape, NoMod);
        m.takeEvents();
        Undo(s);
        Undo(s);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAtDelayEnd)->Name("Completion/OpenAtDelayEnd");

[[maybe_unused]] const int kFigures = [] {
    bench::AddFigure({"Completion keystroke, 1023 entries rematched", {"Completion/Keystroke"}, {}, 100, "us"});
    bench::AddFigure({"  ... of which the rebuild of the shown list", {"Completion/Rebuild"}, {}, 0, "us"});
    bench::AddFigure({"Completion opening at the delay's end (core)", {"Completion/OpenAtDelayEnd"}, {}, 1, "ms"});
    return 0;
}();

} // namespace

#ifdef SCRIVELLE_WIDGET_BENCH

#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "widgets/script_editor.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using namespace scrivelle;

void EnsureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "scrivelle-bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv); // never destroyed, like the widgets below
}

void Press(QWidget* target, int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &up);
}

void PopupAppears(benchmark::State& state)
{
    EnsureApplication();
    static std::int64_t now = 0;
    static auto* editor = [] {
        auto* e = new ScriptEditor;
        e->resize(600, 400);
        e->show();
        e->setFocus();
        return e;
    }();
    static auto* popups = [] {
        auto* p = new CompletionPopups(editor, editor);
        p->setClock([] { return now; });
        p->setApplicationActiveQuery([] { return true; });
        p->applyStartupAdjustment();
        return p;
    }();
    CompletionWindow* window = popups->popupWindow(Popup::SynCompletionProposal1);
    for (auto _ : state) {
        // Whatever is still posted (the editor's window becoming active and
        // the editor gaining the focus) comes before the typing, which a
        // focus change would otherwise take the delay from.
        QApplication::processEvents();
        Press(editor, Qt::Key_D, QStringLiteral("d"));
        Press(editor, Qt::Key_R, QStringLiteral("r"));
        now += 500;
        const auto t0 = Clock::now();
        popups->timerFired();
        window->repaint();
        QApplication::processEvents();
        const auto t1 = Clock::now();
        if (!window->isVisible()) state.SkipWithError("popup did not appear");
        Press(editor, Qt::Key_Escape, QString());
        Press(editor, Qt::Key_Z, QString(), Qt::ControlModifier);
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

[[maybe_unused]] const int kWidgetFigures = [] {
    benchmark::RegisterBenchmark("Completion/PopupAppears", PopupAppears)->UseManualTime()->Unit(benchmark::kMicrosecond);
    bench::AddFigure({"Completion popup shown and drawn at the delay's end", {"Completion/PopupAppears"}, {}, 16, "ms"});
    return 0;
}();

} // namespace

#endif

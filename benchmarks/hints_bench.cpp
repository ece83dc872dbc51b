// A keystroke beside what the editor hints at, at the end of a 100 MB script
// of valid GML: with the argument tip shown (the call found and the tip
// drawn again), beside a bracket whose partner stands 99,990 lines up, and
// beside one that has none within the 100,000 lines the search looks at.
// Each is the key, the core's work, the search and the repaint, within one
// frame (16 ms).
//
// Built only when the benchmark program links the widgets.
#ifdef SCRIVELLE_WIDGET_BENCH

#include "figures.h"
#include "valid_gml.h"

#include "widgets/argument_hints.h"
#include "widgets/gml_styler.h"
#include "widgets/script_editor.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 16.0;
constexpr int kPartnerLinesUp = 99990;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "scrivelle-bench";
    static char* argv[] = {name, nullptr};
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return *new QApplication(argc, argv); // never destroyed, like the widgets below
}

void press(QWidget* target, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// The script, and after its last line: a call whose arguments are being
// typed, a "]" whose "[" was put at the start of a line 99,990 lines up, and
// a "}" with no partner (the script's own braces pair up).
struct Hinted {
    ScriptEditor editor;
    GmlStyler styler{editor.StateForStyler()};
    ArgumentHints hints{&editor};
    int last = 0; // the script's last line
    Hinted()
    {
        editor.SetLineStyler(&styler);
        editor.LoadScriptFile(bench::ValidGmlPath(100));
        last = editor.State().lines().count();
        editor.Apply([&](EditorState& s) {
            SetCaret(s, Pos(LineNo(last + 2 - kPartnerLinesUp), ColNo(1)));
            ReplaceSelection(s, "[");
            SetCaret(s, Pos(LineNo(last), ColNo::fromOffset(s.lines().length(LineNo(last)))));
            ReplaceSelection(s, "\nd = draw_sprite_ext(spr, 0, x, y, \n]\n}");
        });
        editor.resize(696, 420);
        editor.show();
        QApplication::setActiveWindow(&editor);
        editor.setFocus();
        QApplication::processEvents();
        while (!styler.lineStates().complete()) styler.lineStates().workFor(std::chrono::milliseconds(100));
    }
    static Hinted& get()
    {
        application();
        static Hinted* h = new Hinted;
        return *h;
    }
};

// Times a typed "x" at `caret` with the repaint it causes; takes it back
// untimed. `check` tells whether the hint under test was there.
template <class Check>
void typeAndMeasure(benchmark::State& state, Pos caret, Check check)
{
    Hinted& h = Hinted::get();
    h.editor.Apply([&](EditorState& s) { SetCaret(s, caret); });
    QApplication::processEvents();
    long hinted = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        press(&h.editor, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::sendPostedEvents();
        const auto t1 = Clock::now();
        hinted += check(h);
        press(&h.editor, Qt::Key_Backspace, QString());
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (hinted != static_cast<long>(state.iterations())) state.SkipWithError("the hint was not there");
}

void TipShown(benchmark::State& state)
{
    const int call = Hinted::get().last + 1;
    typeAndMeasure(state, Pos(LineNo(call), ColNo(35)), [](Hinted& h) { return h.hints.Showing(); });
}

void BracketPartner(benchmark::State& state)
{
    const int close = Hinted::get().last + 2;
    typeAndMeasure(state, Pos(LineNo(close), ColNo(1)), [](Hinted& h) {
        const auto& b = h.editor.BracketsShown();
        return b && b->found == gml::BracketPartner::Found::Partner &&
               b->partner == Pos(LineNo(h.last + 2 - kPartnerLinesUp), ColNo(1));
    });
}

void BracketWithoutPartner(benchmark::State& state)
{
    const int brace = Hinted::get().last + 3;
    // Nothing is drawn: within the bound no partner was found.
    typeAndMeasure(state, Pos(LineNo(brace), ColNo(1)), [](Hinted& h) { return !h.editor.BracketsShown(); });
}

[[maybe_unused]] const int kRegistered = [] {
    for (const auto& [name, run] : {std::pair{"Hints/TipShown/100MB", &TipShown},
                                    std::pair{"Hints/BracketPartner/100MB", &BracketPartner},
                                    std::pair{"Hints/BracketWithoutPartner/100MB", &BracketWithoutPartner}})
        benchmark::RegisterBenchmark(name, run)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);
    bench::AddFigure({"Keystroke and repaint 100MB, argument tip shown", {"Hints/TipShown/100MB"}, {}, kFrameMs, "ms"});
    bench::AddFigure({"Keystroke and repaint 100MB, bracket partner 99,990 lines up", {"Hints/BracketPartner/100MB"}, {},
                      kFrameMs, "ms"});
    bench::AddFigure({"Keystroke and repaint 100MB, bracket without partner in 100,000 lines",
                      {"Hints/BracketWithoutPartner/100MB"}, {}, kFrameMs, "ms"});
    return 0;
}();

} // namespace

#endif // SCRIVELLE_WIDGET_BENCH

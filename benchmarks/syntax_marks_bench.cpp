// A keystroke in the editor while the syntax check of a 100 MB script runs
// in idle time: the key, the core's work (which drops the check) and the
// repaint stay under 1 ms, and a key that comes while a slice of the check
// runs waits for that slice at most (half a millisecond, as the editor runs
// them), which stays under 1 ms as well.
//
// Built only when the benchmark program links the widgets.
#ifdef SCRIVELLE_WIDGET_BENCH

#include "bench_script.h"
#include "figures.h"
#include "valid_gml.h"

#include "widgets/gml_styler.h"
#include "widgets/script_editor.h"
#include "widgets/syntax_marks.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "scrivelle-bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

void press(QWidget* target, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

struct Checked {
    ScriptEditor editor;
    GmlStyler styler{editor.StateForStyler()};
    SyntaxMarks marks{&editor};
    Checked()
    {
        editor.SetLineStyler(&styler);
        editor.LoadScriptFile(bench::ValidGmlPath(100));
        editor.resize(696, 420);
        editor.show();
        const int middle = std::max(1, editor.State().lines().count() / 2);
        editor.Apply([&](EditorState& s) { SetCaret(s, Pos(LineNo(middle), ColNo(4))); });
        editor.setFocus();
        QApplication::processEvents();
        while (!styler.lineStates().complete()) styler.lineStates().workFor(std::chrono::milliseconds(100));
    }
};

void KeystrokeDuringCheck(benchmark::State& state)
{
    application();
    static Checked* c = new Checked;
    double longestSlice = 0;
    long checksRunning = 0;
    for (auto _ : state) {
        // A check under way, some slices of it done as idle time does them.
        c->marks.CheckNow(0);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
        checksRunning += c->marks.Checking();

        const auto t0 = Clock::now();
        press(&c->editor, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::sendPostedEvents();
        const auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        press(&c->editor, Qt::Key_Backspace, QString());
        QCoreApplication::sendPostedEvents();
    }
    if (checksRunning != static_cast<long>(state.iterations())) state.SkipWithError("the check was not running");
    // The slices themselves, as the editor runs them, over the first part
    // of the script.
    gml::SyntaxCheck check(c->editor.State().lines());
    for (int i = 0; i < 400 && !check.done(); ++i) {
        const auto s0 = Clock::now();
        check.workFor(std::chrono::microseconds(500));
        longestSlice = std::max(longestSlice, std::chrono::duration<double>(Clock::now() - s0).count());
    }
    state.counters["slice"] = longestSlice;
}

[[maybe_unused]] const int kRegistered = [] {
    benchmark::RegisterBenchmark("SyntaxMarks/KeystrokeDuringCheck", KeystrokeDuringCheck)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(50);
    bench::AddFigure({"Keystroke and repaint 100MB, check running", {"SyntaxMarks/KeystrokeDuringCheck"}, {}, 1.0,
                      "ms"});
    bench::AddFigure({"  ... longest idle slice of the check", {"SyntaxMarks/KeystrokeDuringCheck", "slice"}, {}, 1.0,
                      "ms"});
    return 0;
}();

} // namespace

#endif

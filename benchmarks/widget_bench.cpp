// One keystroke in the editor on screen: the key event, the core's work and
// the repaint, on a 20 KB script, on the 100 MB script and on a 1 GB one, each
// under 1 ms. Measured side by side with QPlainTextEdit and QScintilla on the
// same text up to 100 MB, for comparison only. Everything runs on Qt's
// offscreen platform, so the repaint draws into the window's backing store as
// on a desktop, without a display.
//
// Built only when the benchmark program links the widgets (the definition
// SCRIVELLE_WIDGET_BENCH), and with QScintilla when SCRIVELLE_BENCH_QSCINTILLA
// is defined too; QScintilla is never linked into the program itself.
#ifdef SCRIVELLE_WIDGET_BENCH

#include "bench_script.h"
#include "figures.h"

#include "widgets/gml_styler.h"
#include "widgets/script_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#ifdef SCRIVELLE_BENCH_QSCINTILLA
#include <Qsci/qsciscintilla.h>
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

using namespace scrivelle;
using Clock = std::chrono::steady_clock;

constexpr double kLimitMs = 1.0;
constexpr std::size_t kSmallSize = 20 * 1024;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "scrivelle-bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt cannot be torn down from the exit handlers, and
    // the widgets below live as long.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The first 20 KB of the big script, cut at a line break.
const std::string& smallScriptPath()
{
    static const std::string path = [] {
        std::ifstream in(bench::ScriptPath(), std::ios::binary);
        std::string text(kSmallSize, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(text.rfind('\n') + 1);
        const std::string p = bench::TempPath("widget_20k.gml");
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }();
    return path;
}

// Size 0: 20 KB; 1: 100 MB; 2: 1 GB.
const std::string& scriptPath(int size)
{
    return size == 2 ? bench::GigabyteScriptPath() : size == 1 ? bench::ScriptPath() : smallScriptPath();
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void show(QWidget& w)
{
    w.resize(696, 420);
    w.show();
    QApplication::processEvents();
}

void press(QWidget* target, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Counts the paint events of a widget, to show that each keystroke measured
// did repaint.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
    long paints = 0;
};

// Times a typed "x" with the repaint it causes; takes it back untimed.
void typeAndMeasure(benchmark::State& state, QWidget* target, QWidget* painted)
{
    auto* counter = new PaintCounter(painted);
    long timedPaints = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const long before = counter->paints;
        press(target, Qt::Key_X, QStringLiteral("x"));
        // The repaint, and whatever else the key posted; timers (idle work)
        // run between keystrokes and are not part of one.
        QCoreApplication::sendPostedEvents();
        const auto t1 = Clock::now();
        timedPaints += counter->paints - before;
        press(target, Qt::Key_Backspace, QString());
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["paints"] = benchmark::Counter(static_cast<double>(timedPaints), benchmark::Counter::kAvgIterations);
    delete counter;
}

struct Ours {
    ScriptEditor editor;
    GmlStyler styler{editor.StateForStyler()};
    explicit Ours(int size)
    {
        editor.SetLineStyler(&styler);
        editor.LoadScriptFile(scriptPath(size));
        show(editor);
        // Type in the middle of the script, in the middle of its line.
        const int middle = std::max(1, editor.State().lines().count() / 2);
        editor.Apply([&](EditorState& s) { SetCaret(s, Pos(LineNo(middle), ColNo(8))); });
        editor.setFocus();
        QApplication::processEvents();
        while (!styler.lineStates().complete()) styler.lineStates().workFor(std::chrono::milliseconds(100));
    }
};

void oursType(benchmark::State& state)
{
    application();
    static Ours* cached[3] = {};
    auto& e = cached[state.range(0)];
    if (!e) e = new Ours(static_cast<int>(state.range(0)));
    typeAndMeasure(state, &e->editor, e->editor.viewport());
}

void plainTextEditType(benchmark::State& state)
{
    application();
    static QPlainTextEdit* cached[2] = {};
    auto& edit = cached[state.range(0)];
    if (!edit) {
        edit = new QPlainTextEdit;
        edit->setFont(QFont(QStringLiteral("Courier New"), 10));
        edit->setPlainText(QString::fromLatin1(fileText(scriptPath(static_cast<int>(state.range(0))))));
        show(*edit);
        QTextCursor c = edit->textCursor();
        c.setPosition(edit->document()->characterCount() / 2);
        edit->setTextCursor(c);
        edit->setFocus();
        QApplication::processEvents();
    }
    typeAndMeasure(state, edit, edit->viewport());
}

#ifdef SCRIVELLE_BENCH_QSCINTILLA
void scintillaType(benchmark::State& state)
{
    application();
    static QsciScintilla* cached[2] = {};
    auto& sci = cached[state.range(0)];
    if (!sci) {
        sci = new QsciScintilla;
        sci->setMarginType(0, QsciScintilla::NumberMargin);
        sci->setMarginWidth(0, QStringLiteral("0000"));
        const std::string text = fileText(scriptPath(static_cast<int>(state.range(0))));
        sci->SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.c_str());
        show(*sci);
        const int middle = sci->lines() / 2;
        sci->setCursorPosition(middle, 7);
        sci->ensureLineVisible(middle);
        sci->setFocus();
        QApplication::processEvents();
    }
    typeAndMeasure(state, sci, sci->viewport());
}
#endif

const char* const kSizeNames[] = {"20KB", "100MB", "1GB"};

[[maybe_unused]] const int kRegistered = [] {
    for (int big = 0; big < 3; ++big) {
        const std::string size = kSizeNames[big];
        const std::string ours = "Widget/Type/ours/" + size;
        benchmark::RegisterBenchmark(ours.c_str(), oursType)->Arg(big)->UseManualTime()->Unit(benchmark::kMicrosecond);
        bench::AddFigure({"Keystroke and repaint " + size, {ours + "/" + std::to_string(big)}, {}, kLimitMs, "ms"});
        if (big == 2) continue; // the peers only up to 100 MB: they take minutes to load a gigabyte
#ifdef SCRIVELLE_BENCH_QSCINTILLA
        const std::string sci = "Widget/Type/qscintilla/" + size;
        benchmark::RegisterBenchmark(sci.c_str(), scintillaType)->Arg(big)->UseManualTime()->Unit(benchmark::kMicrosecond);
        bench::AddFigure({"Keystroke " + size + ", QScintilla beside us",
                          {ours + "/" + std::to_string(big)}, {sci + "/" + std::to_string(big)}, 0, "ms"});
#endif
    }
    for (int big = 0; big < 2; ++big) {
        const std::string size = kSizeNames[big];
        const std::string plain = "Widget/Type/plaintextedit/" + size;
        benchmark::RegisterBenchmark(plain.c_str(), plainTextEditType)
            ->Arg(big)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        bench::AddFigure({"Keystroke " + size + ", QPlainTextEdit beside us",
                          {"Widget/Type/ours/" + size + "/" + std::to_string(big)},
                          {plain + "/" + std::to_string(big)}, 0, "ms"});
    }
    return 0;
}();

} // namespace

#endif // SCRIVELLE_WIDGET_BENCH

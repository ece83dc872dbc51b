// The argument hint on screen: the tip comes with the key that brings the
// caret into a call of a built-in function, just above the caret's line
// from the call's name, the caret's argument in bold (all of it red past the
// count); it takes neither the focus nor a key, and goes when the caret
// leaves the call, on Escape (which does nothing else), under a popup's
// window, while the window is not active or the editor lacks the focus,
// and while the mouse selects, coming back each time with the caret.
#include "editor_fixture.h"
#include "pos_at.h"

#ifndef Q_MOC_RUN
#include "widgets/argument_hints.h"
#include "widgets/call_tip.h"
#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "widgets/gml_styler.h"
#include "widgets/hint_colours.h"
#include "windows/help_window.h"
#endif

#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

using namespace scrivelle;
using namespace scrivelle::test;

class ArgumentHintsTest : public QObject {
    Q_OBJECT
private slots:
    void comesWithTheKeyAboveTheCaretsLine();
    void followsTheArgumentAndTheInnermostCall();
    void pastTheCountInTheErrorColour();
    void noTipOutsideABuiltInCall();
    void takesNeitherTheFocusNorAKey();
    void goesWhenTheCaretLeavesTheCall();
    void escapeHidesItAndDoesNothingElse();
    void goesUnderAPopupOverItsPlace();
    void goesWithoutTheFocus();
    void goesWhileTheMouseSelects();
    void helpSaysWhatTheTipAndTheColoursMean();
};

namespace {

// A window with the editor, highlighted, and an edit box after it; the
// popups and the hints attached as in the main window.
struct Setup {
    explicit Setup(const std::vector<std::string>& lines, Pos caret, QPoint at = QPoint(40, 60))
    {
        auto* layout = new QVBoxLayout(window.get());
        editor = new ScriptEditor(window.get());
        layout->addWidget(editor);
        box = new QLineEdit(window.get());
        layout->addWidget(box);
        window->resize(500, 260);
        window->move(at);
        window->show();
        QApplication::setActiveWindow(window.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
        styler = new GmlStyler(editor->StateForStyler(), editor);
        editor->SetLineStyler(styler);
        popups = std::make_unique<CompletionPopups>(editor, nullptr);
        popups->setClock([this] { return clock; });
        popups->setApplicationActiveQuery([] { return true; });
        popups->applyStartupAdjustment();
        hints = std::make_unique<ArgumentHints>(editor);
        hints->WatchPopups(popups.get());
        SetLines(*editor, lines);
        editor->setFocus();
        editor->Apply([&](EditorState& s) { s.caret = s.anchor = caret; });
    }
    CallTip* tip() const { return hints->Tip(); }
    QString line(int n = 1) const { return QString::fromLatin1(editor->State().lines().text(LineNo(n))); }
    // The top left of a cell on the screen.
    QPoint screenCell(Pos p) const { return editor->viewport()->mapToGlobal(editor->CellTopLeft(p)); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ScriptEditor* editor = nullptr;
    QLineEdit* box = nullptr;
    GmlStyler* styler = nullptr;
    std::unique_ptr<CompletionPopups> popups;
    std::unique_ptr<ArgumentHints> hints;
    std::int64_t clock = 0;
};

// Dark pixels per column over a span of a picture's columns.
double InkPerColumn(const QImage& img, int from, int to)
{
    int dark = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < img.height(); ++y) dark += qGray(img.pixel(x, y)) < 110;
    return to > from ? double(dark) / (to - from) : 0;
}

int RedPixels(const QImage& img)
{
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            red += c.red() > 150 && c.green() < 100 && c.blue() < 100;
        }
    return red;
}

} // namespace

void ArgumentHintsTest::comesWithTheKeyAboveTheCaretsLine()
{
    Setup t({"x = 1;", "    d = "}, At(2, 9));
    QTest::keyClicks(t.editor, "point_distance");
    QVERIFY(!t.hints->Showing());
    // No event runs between the key and the check: the tip is there in the
    // repaint that shows the "(".
    QTest::keyClick(t.editor, Qt::Key_ParenLeft, Qt::NoModifier);
    QVERIFY(t.hints->Showing());
    QCOMPARE(t.tip()->entry(), QStringLiteral("point_distance(x1,y1,x2,y2)"));
    QCOMPARE(t.tip()->marked(), QStringLiteral("x1"));
    QVERIFY(!t.tip()->error());
    // Its bottom on the top of the caret's line, its left at the call's name.
    const QPoint lineTop = t.screenCell(t.editor->State().caret);
    QCOMPARE(t.tip()->geometry().bottom() + 1, lineTop.y());
    QCOMPARE(t.tip()->x(), t.screenCell(At(2, 9)).x());

    // The bold part is drawn bold: more ink per column than the rest.
    const QImage img = t.tip()->grab().toImage();
    const auto [from, to] = t.tip()->markedSpan();
    QVERIFY(to > from);
    QVERIFY2(InkPerColumn(img, from, to) > 1.2 * InkPerColumn(img, to, img.width() - 4),
             qPrintable(QStringLiteral("%1 against %2").arg(InkPerColumn(img, from, to)).arg(InkPerColumn(img, to, img.width() - 4))));
}

void ArgumentHintsTest::followsTheArgumentAndTheInnermostCall()
{
    Setup t({"d = point_distance("}, At(1, 20));
    QVERIFY(t.hints->Showing());
    QTest::keyClicks(t.editor, "a, ");
    QCOMPARE(t.tip()->marked(), QStringLiteral("y1"));
    QTest::keyClicks(t.editor, "abs(");
    QCOMPARE(t.tip()->entry(), QStringLiteral("abs(x)"));
    QCOMPARE(t.tip()->marked(), QStringLiteral("x"));
    QTest::keyClicks(t.editor, "b), ");
    QCOMPARE(t.tip()->entry(), QStringLiteral("point_distance(x1,y1,x2,y2)"));
    QCOMPARE(t.tip()->marked(), QStringLiteral("x2"));
    // Over lines, the tip stands above the caret's line.
    QTest::keyClick(t.editor, Qt::Key_Return);
    QVERIFY(t.hints->Showing());
    QCOMPARE(t.tip()->marked(), QStringLiteral("x2"));
    QCOMPARE(t.tip()->geometry().bottom() + 1, t.screenCell(t.editor->State().caret).y());
    QTest::keyClicks(t.editor, "c, ");
    QCOMPARE(t.tip()->marked(), QStringLiteral("y2"));
    // A change above the caret that leaves it where it is.
    t.editor->Apply([](EditorState& s) { RawLines::setLine(s.doc, LineNo(1), "d = abs(a, abs(b), "); });
    QCOMPARE(t.editor->State().caret, At(2, 4));
    QVERIFY(t.hints->Showing());
    QCOMPARE(t.tip()->entry(), QStringLiteral("abs(x)"));
    QVERIFY(t.tip()->error());
}

void ArgumentHintsTest::pastTheCountInTheErrorColour()
{
    Setup t({"a = abs(x"}, At(1, 10));
    QVERIFY(t.hints->Showing());
    QVERIFY(!t.tip()->error());
    QCOMPARE(RedPixels(t.tip()->grab().toImage()), 0);
    QTest::keyClicks(t.editor, ", ");
    QVERIFY(t.hints->Showing());
    QVERIFY(t.tip()->error());
    QVERIFY(t.tip()->marked().isEmpty());
    QVERIFY(RedPixels(t.tip()->grab().toImage()) > 20);
    // "..." takes any number: the last named one stays bold.
    t.editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 1); });
    QTest::keyClicks(t.editor, "b = max(1, 2, 3, 4, 5, ");
    QVERIFY(!t.tip()->error());
    QCOMPARE(t.tip()->marked(), QStringLiteral("x3"));
}

void ArgumentHintsTest::noTipOutsideABuiltInCall()
{
    const struct {
        const char* line;
        int col;
    } kCases[] = {
        {"scr_move(a, ", 13},          // the project's own script
        {"d = ABS(", 9},               // names compare exactly
        {"s = \"abs(\" + ", 14},       // in a string
        {"/* abs( */ ", 12},           // in a comment
        {"if (a, ", 8},                // no function
        {"abs(x); ", 9},               // after the call
    };
    for (const auto& c : kCases) {
        Setup t({c.line}, At(1, c.col));
        QVERIFY2(!t.hints->Showing(), c.line);
    }
}

void ArgumentHintsTest::takesNeitherTheFocusNorAKey()
{
    Setup t({"draw_text("}, At(1, 11));
    QVERIFY(t.hints->Showing());
    QCOMPARE(QApplication::focusWidget(), t.editor);
    QCOMPARE(QApplication::activeWindow(), t.window.get());
    QVERIFY(t.tip()->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(t.tip()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(t.tip()->focusPolicy(), Qt::NoFocus);
    QTest::keyClicks(t.editor, "x, y, 'a'");
    QCOMPARE(t.line(), QStringLiteral("draw_text(x, y, 'a'"));
    QCOMPARE(QApplication::focusWidget(), t.editor);
    QCOMPARE(t.tip()->marked(), QStringLiteral("string"));
}

void ArgumentHintsTest::goesWhenTheCaretLeavesTheCall()
{
    Setup t({"a = abs(x) + 1"}, At(1, 10));
    QVERIFY(t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_Right); // after ")"
    QVERIFY(!t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_Left);
    QVERIFY(t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_Home);
    QVERIFY(!t.hints->Showing());
    // A click into the call brings it back.
    QTest::mouseClick(t.editor->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*t.editor, At(1, 9)));
    QVERIFY(t.hints->Showing());
    // Deleting the "(" ends the call.
    t.editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 9); });
    QVERIFY(t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_Backspace);
    QVERIFY(!t.hints->Showing());
}

void ArgumentHintsTest::escapeHidesItAndDoesNothingElse()
{
    Setup t({"a = abs(x"}, At(1, 10));
    QVERIFY(t.hints->Showing());
    const std::string before = t.editor->WholeText();
    QTest::keyClick(t.editor, Qt::Key_Escape);
    QVERIFY(!t.hints->Showing());
    QCOMPARE(t.editor->WholeText(), before);
    QCOMPARE(t.editor->State().caret, At(1, 10));
    QVERIFY(!t.popups->machine().openPopup());
    // It stays away until the caret moves on.
    t.editor->viewport()->update();
    QApplication::processEvents();
    QVERIFY(!t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_Left);
    QVERIFY(t.hints->Showing());
    // Typing moves the caret too.
    QTest::keyClick(t.editor, Qt::Key_Escape);
    QVERIFY(!t.hints->Showing());
    QTest::keyClicks(t.editor, "1");
    QVERIFY(t.hints->Showing());
    QCOMPARE(t.line(), QStringLiteral("a = abs(1x"));
}

void ArgumentHintsTest::goesUnderAPopupOverItsPlace()
{
    // Near the top of the desktop the popup opens below the caret's line,
    // clear of the tip, which stays.
    {
        Setup t({"d = point_distance("}, At(1, 20));
        QVERIFY(t.hints->Showing());
        QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(t.popups->machine().openPopup());
        QVERIFY(t.hints->Showing());
        QVERIFY(!t.popups->popupWindow(*t.popups->machine().openPopup())->geometry().intersects(t.tip()->geometry()));
        QTest::keyClick(t.editor, Qt::Key_Escape); // the popup's: it closes, the tip stays
        QVERIFY(!t.popups->machine().openPopup());
        QVERIFY(t.hints->Showing());
    }
    // Near its bottom the popup opens above the line, over the tip's place:
    // the tip goes while it is open and comes back when it closes.
    const QSize desk = CompletionWindow::desktopSize();
    Setup t({"d = point_distance("}, At(1, 20), QPoint(40, desk.height() - 100));
    QVERIFY(t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    const auto open = t.popups->machine().openPopup();
    QVERIFY(open);
    QVERIFY(t.popups->popupWindow(*open)->y() < t.screenCell(At(1, 20)).y());
    QVERIFY(!t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_Escape);
    QVERIFY(!t.popups->machine().openPopup());
    QVERIFY(t.hints->Showing());
    // A popup that opens by itself after its delay does the same.
    QTest::keyClick(t.editor, Qt::Key_ParenLeft); // a trigger of the constants popup
    QVERIFY(t.hints->Showing());
    t.clock += 500;
    t.popups->timerFired();
    QVERIFY(t.popups->machine().openPopup());
    QVERIFY(!t.hints->Showing());
    QTest::keyClick(t.editor, Qt::Key_Escape);
    QVERIFY(t.hints->Showing());
    QCOMPARE(t.line(), QStringLiteral("d = point_distance(("));
    QCOMPARE(t.tip()->marked(), QStringLiteral("x1"));
}

void ArgumentHintsTest::goesWithoutTheFocus()
{
    Setup t({"d = point_distance("}, At(1, 20));
    QVERIFY(t.hints->Showing());
    // Another window becomes the active one.
    QWidget other;
    other.resize(100, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!t.hints->Showing());
    QApplication::setActiveWindow(t.window.get());
    QVERIFY(QTest::qWaitForWindowActive(t.window.get()));
    t.editor->setFocus();
    QVERIFY(t.hints->Showing());
    // Another control of the window takes the focus.
    t.box->setFocus();
    QVERIFY(!t.hints->Showing());
    t.editor->setFocus();
    QVERIFY(t.hints->Showing());
}

void ArgumentHintsTest::goesWhileTheMouseSelects()
{
    Setup t({"d = point_distance(a, b)"}, At(1, 20));
    QVERIFY(t.hints->Showing());
    QWidget* vp = t.editor->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*t.editor, At(1, 20)));
    QVERIFY(t.hints->Showing()); // a press alone selects nothing
    QTest::mouseMove(vp, CellPoint(*t.editor, At(1, 23)));
    QVERIFY(t.editor->State().hasSelection());
    QVERIFY(!t.hints->Showing());
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*t.editor, At(1, 23)));
    QVERIFY(t.hints->Showing());
    QCOMPARE(t.tip()->marked(), QStringLiteral("y1"));
}

void ArgumentHintsTest::helpSaysWhatTheTipAndTheColoursMean()
{
    const QString help = HelpWindow::HelpText();
    QVERIFY(help.contains(QStringLiteral("<b>Tip above the line</b>")));
    QVERIFY(help.contains(QStringLiteral("<b>Tip in red</b>")));
    QVERIFY(help.contains(QStringLiteral("<b>Soft background on two brackets</b>")));
    QVERIFY(help.contains(QStringLiteral("<b>Bracket in red</b>")));
}

QTEST_MAIN(ArgumentHintsTest)
#include "argument_hints_test.moc"

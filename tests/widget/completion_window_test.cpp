// The completion popups on screen: where their window opens, how its frame
// snaps, the size it keeps, the wheel, the scroll bar, the mouse, the
// keyboard reaching the popups through the editor, and the focus leaving
// the open popup for another control.
#include "editor_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWindow>

#include <array>

#ifndef Q_MOC_RUN
#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "pos_at.h"
#endif

using namespace scrivelle;
using namespace scrivelle::test;

namespace {

constexpr Popup F1 = Popup::SynCompletionProposal1;
constexpr Popup F2 = Popup::SynCompletionProposal2;

// A window with an editor and, after it, an edit box that Tab would move
// the focus to and two radio buttons; the popups for the editor go before
// the window.
struct Setup {
    explicit Setup(const std::vector<std::string>& lines, Pos caret)
    {
        auto* layout = new QVBoxLayout(mainWindow.get());
        editor = new ScriptEditor(mainWindow.get());
        layout->addWidget(editor);
        box = new QLineEdit(mainWindow.get());
        layout->addWidget(box);
        for (QRadioButton*& r : radios) {
            r = new QRadioButton(QStringLiteral("choice"), mainWindow.get());
            layout->addWidget(r);
        }
        radios[0]->setChecked(true);
        mainWindow->resize(400, 340);
        mainWindow->show();
        QApplication::setActiveWindow(mainWindow.get());
        popups = std::make_unique<CompletionPopups>(editor, nullptr);
        popups->setClock([this] { return clock; });
        popups->setApplicationActiveQuery([] { return true; });
        popups->applyStartupAdjustment();
        SetLines(*editor, lines);
        editor->Apply([&](EditorState& s) { s.caret = s.anchor = caret; });
        editor->setFocus();
    }
    CompletionWindow* window(Popup popup) const { return popups->popupWindow(popup); }
    const CompletionRows& rows(Popup popup) const { return popups->machine().rows(popup); }
    QString line() const { return QString::fromLatin1(editor->State().lines().text(LineNo(1))); }

    std::unique_ptr<QWidget> mainWindow = std::make_unique<QWidget>();
    ScriptEditor* editor = nullptr;
    QLineEdit* box = nullptr;
    std::array<QRadioButton*, 2> radios{};
    std::unique_ptr<CompletionPopups> popups;
    std::int64_t clock = 0;
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags the frame of `w` from `local` by `delta` with the left button.
void DragFrame(QWidget* w, QPoint local, QPoint delta)
{
    const QPoint startGlobal = w->mapToGlobal(local);
    SendMouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    // The window moves while it is dragged, so positions are taken from the
    // screen point of the press.
    const QPoint to = w->mapFromGlobal(startGlobal + delta);
    SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(startGlobal + delta), Qt::LeftButton, Qt::NoButton);
}

void Wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPoint at = w->rect().center();
    QWheelEvent e(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// The middle of visible row `row` of the list.
QPoint RowPoint(const CompletionWindow* w, int row)
{
    const QRect list = w->listRect();
    const int h = w->metrics().rowHeight;
    return QPoint(list.left() + 20, list.top() + row * h + h / 2);
}

} // namespace

class CompletionWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setWheelScrollLines(3); }
    void opensAtTheBottomLeftOfTheCaretCell();
    void staysOnTheDesktop();
    void frameSnapsToWholeRows();
    void keepsItsSizeForTheNextOpening();
    void wheelMovesTheSelection();
    void scrollBarMovesTheListAndTheSelection();
    void doubleClickCompletes();
    void completingShowsTheEditorsChange();
    void keysReachTheOpenPopupThroughTheEditor();
    void everyCharacterReachesTheClosedPopupsFirst();
    void clickIntoTheEditorClosesAndPlacesTheCaret();
    void clickIntoAnEditBoxClosesAndLeavesItTheKeyboard();
    void clickOnARadioButtonClosesAndChecksIt();
    void movingOrResizingTheMainWindowCloses();
    void delayOpensThePopup();
    void ctrlKeysGiveTheCharactersOfWindows();
    void drawsTheSelectedRowInTheHighlightColours();
};

void CompletionWindowTest::opensAtTheBottomLeftOfTheCaretCell()
{
    Setup t({"x = ab"}, At(1, 7));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    CompletionWindow* w = t.window(Popup::SynCompletionProposal1);
    QVERIFY(w->isVisible());
    QVERIFY(!t.window(Popup::SynCompletionProposal2)->isVisible());
    const QPoint cell = t.editor->CaretScreenPosition();
    QCOMPARE(w->pos(), QPoint(cell.x(), cell.y() + t.editor->LineHeight()));
    QCOMPARE(w->size(), QSize(260, PopupHeight(w->metrics(), 8)));
    QVERIFY(w->windowFlags() & Qt::Tool);
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The editor keeps the focus: it draws its caret, the window stays
    // active. A windowing system that activates the popup anyway (Qt's
    // offscreen one does) gets the activation handed back.
    QTest::qWait(20);
    QVERIFY(w->isVisible());
    QVERIFY(t.editor->hasFocus());
    QCOMPARE(QApplication::activeWindow(), t.mainWindow.get());
    QCOMPARE(t.line(), QStringLiteral("x = ab")); // Ctrl+F typed nothing
}

void CompletionWindowTest::staysOnTheDesktop()
{
    Setup t({""}, At(1, 1));
    CompletionWindow* w = t.window(Popup::SynCompletionProposal1);
    const QSize desk = CompletionWindow::desktopSize();
    const int h = PopupHeight(w->metrics(), 8);

    w->openAt(QPoint(desk.width() - 124, 40), 15);
    QCOMPARE(w->geometry(), QRect(desk.width() - 260 - 5, 40, 260, h));
    // Near the bottom: above the caret's line, 2 pixels clear of its top.
    w->openAt(QPoint(50, desk.height() - 20), 15);
    QCOMPARE(w->geometry(), QRect(50, desk.height() - 20 - 15 - 2 - h, 260, h));
    w->openAt(QPoint(desk.width() + 50, desk.height()), 15);
    QCOMPARE(w->pos(), QPoint(desk.width() - 265, desk.height() - 17 - h));
    w->closePopup();
}

void CompletionWindowTest::frameSnapsToWholeRows()
{
    Setup t({"d"}, At(1, 2));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    CompletionWindow* w = t.window(Popup::SynCompletionProposal1);
    const PopupMetrics m = w->metrics();
    const int top = w->y();

    // Down by two and a half rows from the bottom edge: two more rows.
    DragFrame(w, QPoint(100, w->height() - 2), QPoint(0, 2 * m.rowHeight + m.rowHeight / 2));
    QCOMPARE(w->height(), PopupHeight(m, 10));
    QCOMPARE(w->y(), top);
    QCOMPARE(t.rows(F1).rowsShown(), 10);
    QCOMPARE(w->scrollBar()->pageStep(), 10);

    // Up to almost nothing: one row is left. Narrow: the scroll bar stays.
    DragFrame(w, QPoint(100, w->height() - 1), QPoint(0, -400));
    QCOMPARE(w->height(), PopupHeight(m, 1));
    DragFrame(w, QPoint(w->width() - 1, 10), QPoint(-400, 0));
    QCOMPARE(w->width(), PopupMinimumWidth(m));
    // Paging moves by the rows shown.
    QTest::keyClick(t.editor, Qt::Key_PageDown);
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(1));
}

void CompletionWindowTest::keepsItsSizeForTheNextOpening()
{
    Setup t({"d"}, At(1, 2));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    CompletionWindow* w = t.window(Popup::SynCompletionProposal1);
    const PopupMetrics m = w->metrics();
    DragFrame(w, QPoint(w->width() - 2, w->height() - 2), QPoint(40, 4 * m.rowHeight));
    const QSize chosen(300, PopupHeight(m, 12));
    QCOMPARE(w->size(), chosen);

    QTest::keyClick(t.editor, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(w->isVisible());
    QCOMPARE(w->size(), chosen);
    QCOMPARE(t.rows(F1).rowsShown(), 12);
    // The other popup keeps its own size.
    QTest::keyClick(t.editor, Qt::Key_Escape);
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(t.window(Popup::SynCompletionProposal2)->size(), QSize(260, PopupHeight(m, 8)));
}

void CompletionWindowTest::wheelMovesTheSelection()
{
    Setup t({""}, At(1, 1));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    CompletionWindow* w = t.window(Popup::SynCompletionProposal1);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, RowPoint(w, 2));
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(2));

    Wheel(w, 120); // forward, three lines: stops at the first entry
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(0));
    Wheel(w, -120);
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(3));
    Wheel(w, -60); // half a notch waits for the other half
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(3));
    Wheel(w, -60);
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(6));
    Wheel(w, -120, Qt::ControlModifier); // a page
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(14));
    QCOMPARE(w->scrollBar()->value(), t.rows(F1).top());
    QCOMPARE(t.rows(F1).top(), 7);
    // Over the scroll bar the wheel moves the selection as well; the bar
    // does not scroll the list on its own.
    Wheel(w->scrollBar(), -120);
    QCOMPARE(t.rows(F1).selected(), std::optional<int>(17));
    QCOMPARE(w->scrollBar()->value(), t.rows(F1).top());
    QCOMPARE(t.rows(F1).top(), 10);
}

void CompletionWindowTest::scrollBarMovesTheListAndTheSelection()
{
    Setup t({"x = "}, At(1, 5));
    CompletionMachine& m = t.popups->machine();
    m.settings(F2).itemList = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    QScrollBar* bar = t.window(Popup::SynCompletionProposal2)->scrollBar();
    QVERIFY(!bar->isEnabled());
    QTest::keyClick(t.editor, Qt::Key_Escape);

    m.settings(F2).itemList.push_back("a9");
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(bar->isEnabled());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 1);
    QTest::keyClick(t.editor, Qt::Key_Escape);

    m.settings(F2) = SynCompletionProposal2Settings();
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd); // a click on the track
    QCOMPARE(t.rows(F2).top(), 8);
    QCOMPARE(t.rows(F2).selected(), std::optional<int>(8)); // pulled into view
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(t.rows(F2).top(), 9);
    QCOMPARE(t.rows(F2).selected(), std::optional<int>(9));
    QVERIFY(t.editor->hasFocus());
}

void CompletionWindowTest::doubleClickCompletes()
{
    Setup t({"x = "}, At(1, 5));
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    CompletionWindow* w = t.window(Popup::SynCompletionProposal2);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, RowPoint(w, 1));
    QCOMPARE(t.line(), QStringLiteral("x = argument0"));
    QVERIFY(!w->isVisible());
    QCOMPARE(t.editor->State().caret, At(1, 14));
    QVERIFY(t.editor->hasFocus());
}

// What a completion changes in the editor is shown as any edit is: the
// window hears of it, and the view scrolls the caret into sight.
void CompletionWindowTest::completingShowsTheEditorsChange()
{
    for (const bool byMouse : {true, false}) {
        Setup t({std::string(36, ' ') + "x = "}, At(1, 41));
        const EditorState& s = t.editor->State();
        QVERIFY(s.visibleColumns < 48);
        QCOMPARE(s.leftColumn, DisplayCol(1));
        QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
        CompletionWindow* w = t.window(Popup::SynCompletionProposal2);
        QSignalSpy changed(t.editor, &ScriptEditor::Changed);
        if (byMouse) {
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, RowPoint(w, 1));
        } else {
            QTest::keyClick(t.editor, Qt::Key_Down);
            QTest::keyClick(t.editor, Qt::Key_Return);
        }
        QCOMPARE(t.line(), QString::fromStdString(std::string(36, ' ') + "x = argument0"));
        QCOMPARE(s.caret, At(1, 50));
        QVERIFY(changed.count() >= 1);
        QVERIFY(s.leftColumn > DisplayCol(1));
        QVERIFY(DisplayCol(50) - s.leftColumn < s.visibleColumns);
    }
}

void CompletionWindowTest::keysReachTheOpenPopupThroughTheEditor()
{
    Setup t({"ab"}, At(1, 3));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    QTest::keyClick(t.editor, Qt::Key_S);
    QCOMPARE(t.popups->machine().currentText(F1), std::string("abs"));
    QCOMPARE(t.line(), QStringLiteral("abs"));
    // Tab completes instead of moving the focus.
    QTest::keyClick(t.editor, Qt::Key_Tab);
    QCOMPARE(t.line(), QStringLiteral("abs(x)"));
    QVERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(t.editor->hasFocus());
    // Closed again, Tab is the editor's.
    QTest::keyClick(t.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(t.line(), QStringLiteral("abs"));

    // Ctrl+G in the open functions popup closes it and opens nothing.
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    QVERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(!t.window(Popup::SynCompletionProposal2)->isVisible());
    QCOMPARE(t.line(), QStringLiteral("abs"));
}

void CompletionWindowTest::clickIntoTheEditorClosesAndPlacesTheCaret()
{
    Setup t({"ab    cd"}, At(1, 3));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    QTest::mouseClick(t.editor->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*t.editor, At(1, 6)));
    QVERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QCOMPARE(t.editor->State().caret, At(1, 6));
    QCOMPARE(t.line(), QStringLiteral("ab    cd"));
}

void CompletionWindowTest::everyCharacterReachesTheClosedPopupsFirst()
{
    // Characters that are no trigger end the delay, control characters
    // included; a key that produces no character leaves it running.
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool endsTheDelay;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, true},
        {"Shift+Escape", Qt::Key_Escape, Qt::ShiftModifier, true},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, true},
        {"Ctrl+E", Qt::Key_E, Qt::ControlModifier, true},
        {"Ctrl+[", Qt::Key_BracketLeft, Qt::ControlModifier, true},
        {"F5", Qt::Key_F5, Qt::NoModifier, false},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, false},
    };
    for (const Case& c : cases) {
        Setup t({""}, At(1, 1));
        QTest::keyClicks(t.editor, QStringLiteral("ab"));
        QVERIFY2(t.popups->timerRunning(), c.name);
        QTest::keyClick(t.editor, c.key, c.mods);
        QVERIFY2(t.popups->timerRunning() == !c.endsTheDelay, c.name);
        t.clock = 500;
        t.popups->timerFired();
        QVERIFY2(t.window(Popup::SynCompletionProposal1)->isVisible() == !c.endsTheDelay, c.name);
        QVERIFY2(t.line() == QStringLiteral("ab"), c.name); // the editor drops control characters
        QVERIFY2(t.editor->hasFocus(), c.name);
    }
}

// The key presses as X sends them: Ctrl+6 with the control character 30,
// Ctrl+Space with a NUL. The popups and the editor get what Windows gives:
// nothing for Ctrl+6, a blank for Ctrl+Space.
void CompletionWindowTest::ctrlKeysGiveTheCharactersOfWindows()
{
    Setup t({"ab"}, At(1, 3));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    CompletionWindow* w = t.window(Popup::SynCompletionProposal1);
    QVERIFY(w->isVisible());
    QKeyEvent ctrl6(QEvent::KeyPress, Qt::Key_6, Qt::ControlModifier, QStringLiteral("\x1e"));
    QApplication::sendEvent(t.editor, &ctrl6);
    QVERIFY(w->isVisible()); // a control character would have closed it
    QCOMPARE(t.line(), QStringLiteral("ab"));

    QKeyEvent openSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QString(QChar(0)));
    QApplication::sendEvent(t.editor, &openSpace);
    QVERIFY(!w->isVisible()); // the blank completed
    QCOMPARE(t.line(), QStringLiteral("abs(x) "));

    QKeyEvent closedSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QString(QChar(0)));
    QApplication::sendEvent(t.editor, &closedSpace);
    QCOMPARE(t.line(), QStringLiteral("abs(x)  "));
}

void CompletionWindowTest::delayOpensThePopup()
{
    Setup t({""}, At(1, 1));
    QTest::keyClicks(t.editor, QStringLiteral("dr"));
    QVERIFY(t.popups->timerRunning());
    QVERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    t.clock = 499;
    t.popups->timerFired(); // early: nothing yet, the timer runs on
    QVERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(t.popups->timerRunning());
    t.clock = 500;
    t.popups->timerFired();
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(!t.popups->timerRunning());
    QCOMPARE(t.popups->machine().currentText(F1), std::string("dr"));
    const QPoint cell = t.editor->CaretScreenPosition();
    QCOMPARE(t.window(Popup::SynCompletionProposal1)->pos(), QPoint(cell.x(), cell.y() + t.editor->LineHeight()));
}

void CompletionWindowTest::drawsTheSelectedRowInTheHighlightColours()
{
    Setup t({"x = "}, At(1, 5));
    QTest::keyClick(t.editor, Qt::Key_G, Qt::ControlModifier);
    CompletionWindow* w = t.window(Popup::SynCompletionProposal2);
    QTest::keyClick(t.editor, Qt::Key_Down);
    const QImage image = w->grab().toImage();
    const QPalette& pal = w->palette();
    const QPoint pastText(w->listRect().right() - 3, RowPoint(w, 1).y());
    QCOMPARE(image.pixelColor(pastText), pal.color(QPalette::Active, QPalette::Highlight));
    const QPoint other(pastText.x(), RowPoint(w, 3).y());
    QCOMPARE(image.pixelColor(other), pal.color(QPalette::Active, QPalette::Base));
    QCOMPARE(w->entryFont().pixelSize(), 11);
    QVERIFY(w->titleFont().bold());
}

void CompletionWindowTest::clickIntoAnEditBoxClosesAndLeavesItTheKeyboard()
{
    // The box keeps the focus that the click gave it: the next letter goes
    // into the box, not into the script.
    Setup t({"ab"}, At(1, 3));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    QTest::mouseClick(t.box, Qt::LeftButton, Qt::NoModifier, t.box->rect().center());
    QVERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(t.box->hasFocus());
    QTest::keyClick(t.mainWindow->windowHandle(), 'Q');
    QCOMPARE(t.box->text(), QStringLiteral("Q"));
    QCOMPARE(t.line(), QStringLiteral("ab"));
}

void CompletionWindowTest::clickOnARadioButtonClosesAndChecksIt()
{
    Setup t({"ab"}, At(1, 3));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    QTest::mouseClick(t.radios[1], Qt::LeftButton, Qt::NoModifier, QPoint(6, t.radios[1]->height() / 2));
    QVERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(t.radios[1]->isChecked());
    QVERIFY(t.radios[1]->hasFocus());
    QCOMPARE(t.line(), QStringLiteral("ab"));
}

void CompletionWindowTest::movingOrResizingTheMainWindowCloses()
{
    Setup t({"ab"}, At(1, 3));
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    t.mainWindow->move(t.mainWindow->pos() + QPoint(30, 20));
    QTRY_VERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(t.editor->hasFocus());
    QTest::keyClick(t.editor, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(t.window(Popup::SynCompletionProposal1)->isVisible());
    t.mainWindow->resize(t.mainWindow->size() + QSize(0, 40));
    QTRY_VERIFY(!t.window(Popup::SynCompletionProposal1)->isVisible());
    QVERIFY(t.editor->hasFocus());
    QCOMPARE(t.line(), QStringLiteral("ab"));
}

QTEST_MAIN(CompletionWindowTest)
#include "completion_window_test.moc"

// Keys reach the editor core: the key table, typed characters in the code
// page, Tab leaving the editor, and the view following the caret.
#include "editor_fixture.h"
#include "pos_at.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace scrivelle;
using namespace scrivelle::test;

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    void typedCharactersGoThroughTheCodePage();
    void keyTableCommandsRun();
    void shiftedDigitsSetBookmarks();
    void tabMovesTheFocus();
    void pageKeysUseTheVisibleLines();
    void viewFollowsTheCaret();
    void viewFollowsTheCaretBeyondColumn1025_data();
    void viewFollowsTheCaretBeyondColumn1025();
    void viewStaysWhileTheCaretStaysInView();
};

void KeysTest::typedCharactersGoThroughTheCodePage()
{
    auto editor = ShownEditor();
    editor->setFocus();
    QTest::keyClicks(editor.get(), QStringLiteral("a b"));
    // Characters of Windows-1252 become their byte; others are not typed.
    QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));
    QApplication::sendEvent(editor.get(), &euro);
    QKeyEvent eAcute(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
    QApplication::sendEvent(editor.get(), &eAcute);
    QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x0416)));
    QApplication::sendEvent(editor.get(), &cyrillic);
    // Alt and Ctrl with a letter type nothing.
    QTest::keyClick(editor.get(), Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(editor.get(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(QByteArray::fromStdString(std::string(editor->State().lines().text(LineNo(1)))),
             QByteArray("a b\x80\xE9"));
}

void KeysTest::keyTableCommandsRun()
{
    auto editor = ShownEditor();
    editor->setFocus();
    QTest::keyClicks(editor.get(), QStringLiteral("ab"));
    QTest::keyClick(editor.get(), Qt::Key_Return);
    QTest::keyClicks(editor.get(), QStringLiteral("cd"));
    QCOMPARE(Lines(editor->State()), QStringList({"ab", "cd"}));

    QTest::keyClick(editor.get(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(editor->State().caret, At(1, 1));
    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(editor->State().caret, At(1, 3));
    QVERIFY(editor->State().hasSelection());

    QTest::keyClick(editor.get(), Qt::Key_Y, Qt::ControlModifier); // deletes the line, never redoes
    QCOMPARE(Lines(editor->State()), QStringList({"cd"}));
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Lines(editor->State()), QStringList({"ab", "cd"}));

    QTest::keyClick(editor.get(), Qt::Key_Insert);
    QVERIFY(!editor->State().insertMode);
}

void KeysTest::shiftedDigitsSetBookmarks()
{
    auto editor = ShownEditor();
    SetLines(*editor, {"one", "two", "three"});
    editor->setFocus();
    QTest::keyClick(editor.get(), Qt::Key_Down);
    // On X11, Shift+1 reports "!" with the key code of the 1 key.
    QKeyEvent exclam(QEvent::KeyPress, Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10, 0, 0,
                     QStringLiteral("!"));
    QApplication::sendEvent(editor.get(), &exclam);
    QVERIFY(editor->State().doc.bookmarks[1].has_value());
    QCOMPARE(editor->State().doc.bookmarks[1]->line, LineNo(2));
    // The US layout's symbol serves where the key code says nothing.
    QTest::keyClick(editor.get(), Qt::Key_Down);
    QTest::keyClick(editor.get(), Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(editor->State().doc.bookmarks[3].has_value());
    QCOMPARE(editor->State().doc.bookmarks[3]->line, LineNo(3));

    QTest::keyClick(editor.get(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(editor->State().caret.line, LineNo(2));
    QCOMPARE(Lines(editor->State()), QStringList({"one", "two", "three"}));
}

void KeysTest::tabMovesTheFocus()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* editor = new ScriptEditor(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(editor);
    layout->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    SetLines(*editor, {"ab"});

    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Tab);
    QVERIFY(after->hasFocus());
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(before->hasFocus());
    QCOMPARE(Lines(editor->State()), QStringList({"ab"}));
}

void KeysTest::pageKeysUseTheVisibleLines()
{
    auto editor = ShownEditor(400, 300);
    std::vector<std::string> lines(200, "x");
    SetLines(*editor, lines);
    const int visible = editor->viewport()->height() / editor->LineHeight();
    QCOMPARE(editor->State().visibleLines, visible);
    QCOMPARE(editor->State().visibleColumns, (editor->viewport()->width() - editor->TextOrigin()) / editor->CharWidth());

    editor->setFocus();
    QTest::keyClick(editor.get(), Qt::Key_PageDown);
    const int after = editor->State().caret.line.v;
    QVERIFY2(after > 1 && after <= 1 + visible, qPrintable(QString::number(after)));
    QCOMPARE(editor->verticalScrollBar()->value(), editor->State().topLine.v - 1);
}

void KeysTest::viewFollowsTheCaret()
{
    auto editor = ShownEditor(400, 300);
    std::vector<std::string> lines(100, "short");
    lines[49] = std::string(300, 'w');
    SetLines(*editor, lines);
    editor->setFocus();

    QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    const EditorState& s = editor->State();
    QCOMPARE(s.caret.line, LineNo(100));
    QCOMPARE(s.topLine.v, 100 - s.visibleLines + 1);
    QCOMPARE(editor->verticalScrollBar()->value(), s.topLine.v - 1);

    // Far right on a long line, then back to column 1.
    for (int i = 0; i < 50; ++i) QTest::keyClick(editor.get(), Qt::Key_Up);
    QTest::keyClick(editor.get(), Qt::Key_End);
    QCOMPARE(s.caret, At(50, 301));
    QVERIFY(s.leftColumn.v <= 301 && 301 < s.leftColumn.v + s.visibleColumns);
    QCOMPARE(editor->horizontalScrollBar()->value(), s.leftColumn.v - 1);
    QTest::keyClick(editor.get(), Qt::Key_Home);
    QCOMPARE(s.leftColumn, DisplayCol(1));

    // The horizontal bar reaches every caret column; the vertical one is
    // shown, and disabled, when there is nothing to scroll.
    QCOMPARE(editor->horizontalScrollBar()->maximum() + editor->horizontalScrollBar()->pageStep(), kMaxCaretCol.v);
    SetLines(*editor, {"one"});
    QVERIFY(editor->verticalScrollBar()->isVisible());
    QVERIFY(!editor->verticalScrollBar()->isEnabled());
}

void KeysTest::viewFollowsTheCaretBeyondColumn1025_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("setColumn"); // 0: End puts the caret there
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("displayColumn");
    QTest::addColumn<int>("extent"); // where the caret's column limit is drawn
    QTest::newRow("3000 characters, End") << QByteArray(3000, 'w') << 0 << 3001 << 3001 << 3001;
    // The caret could go on beyond the end, up to column 1025.
    QTest::newRow("300 tabs, End") << QByteArray(300, '\t') + "x" << 0 << 302 << 2402 << 3125;
    QTest::newRow("a tab, caret at 1025") << QByteArray("\tx") << 1025 << 1025 << 1032 << 1032;
}

// However far right the caret may go, the horizontal bar reaches it and the
// view shows it; a tab takes up to 8 columns of the view.
void KeysTest::viewFollowsTheCaretBeyondColumn1025()
{
    QFETCH(QByteArray, line);
    QFETCH(int, setColumn);
    QFETCH(int, column);
    QFETCH(int, displayColumn);
    QFETCH(int, extent);
    auto editor = ShownEditor(400, 300);
    SetLines(*editor, {line.toStdString(), "short"});
    editor->setFocus();
    if (setColumn == 0) {
        QTest::keyClick(editor.get(), Qt::Key_End);
    } else {
        editor->Apply([&](EditorState& s) { SetCaret(s, At(1, setColumn)); });
    }
    const EditorState& s = editor->State();
    const QScrollBar* h = editor->horizontalScrollBar();
    const auto caretShown = [&](int display) {
        QVERIFY2(s.leftColumn.v <= display && display < s.leftColumn.v + s.visibleColumns,
                 qPrintable(QStringLiteral("column %1, view from %2").arg(display).arg(s.leftColumn.v)));
        QCOMPARE(h->value(), s.leftColumn.v - 1);
        const int x = editor->CellTopLeft(s.caret).x();
        QVERIFY(x >= editor->TextOrigin() && x + 2 <= editor->viewport()->width());
    };
    QCOMPARE(s.caret, At(1, column));
    caretShown(displayColumn);
    QCOMPARE(h->maximum() + h->pageStep(), extent);

    // On a short line the caret stops at column 1025 and the bar spans that.
    QTest::keyClick(editor.get(), Qt::Key_Down);
    const int below = std::min(column, 1025);
    QCOMPARE(s.caret, At(2, below));
    caretShown(below);
    QCOMPARE(h->maximum() + h->pageStep(), 1025);
}

// Caret keys move the view only when the caret would leave it, counting the
// cells that tabs take on screen.
void KeysTest::viewStaysWhileTheCaretStaysInView()
{
    auto editor = ShownEditor(400, 300);
    SetLines(*editor, {std::string(10, '\t') + "abc"});
    editor->setFocus();
    const EditorState& s = editor->State();
    QVERIFY(s.visibleColumns > 8);
    // The caret just before "a", drawn at column 81: the view's last column.
    editor->Apply([](EditorState& s) { SetCaret(s, At(1, 11)); });
    const DisplayCol left = DisplayCol(81) - (s.visibleColumns - 1);
    QCOMPARE(s.leftColumn, left);

    // Before the last tab, at column 73: still in view, so the view stays.
    QTest::keyClick(editor.get(), Qt::Key_Left);
    QCOMPARE(s.caret, At(1, 10));
    QCOMPARE(s.leftColumn, left);
    QCOMPARE(editor->horizontalScrollBar()->value(), left.offset());
    QTest::keyClick(editor.get(), Qt::Key_Right);
    QCOMPARE(s.leftColumn, left);
}

QTEST_MAIN(KeysTest)
#include "keys_test.moc"

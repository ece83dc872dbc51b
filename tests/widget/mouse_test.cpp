// The mouse in the editor: clicks, drag selection with scrolling past the
// edge, double clicks, moving and copying the selection, and the wheel.
#include "editor_fixture.h"
#include "pos_at.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

using namespace scrivelle;
using namespace scrivelle::test;

// Sends synthetic mouse, key and wheel events to an editor on screen, then compares its caret,
// anchor, top line and text with what is expected. No slot shares an editor with another, so the
// order of the slots does not matter. Text has to be set before a point is aimed at, since the
// cells to hit depend on the lines and on how far the view is scrolled. Scrolling that runs on
// after an event is awaited; everything else is checked straight after the event.
class MouseTest : public QObject {
    Q_OBJECT
private slots:
    void clickPlacesTheCaret();
    void dragSelects();
    void dragPastTheEdgeScrolls();
    void doubleClickSelectsAWord();
    void draggingTheSelectionMovesOrCopiesIt();
    void clickAddsNoGroupBreak();
    void wheelScrollsBySystemLines();
};

void MouseTest::clickPlacesTheCaret()
{
    auto editor = ShownEditor();
    SetLines(*editor, {"abc", "\tx"});
    QWidget* vp = editor->viewport();
    const int cw = editor->CharWidth();
    const int lh = editor->LineHeight();
    const int origin = editor->TextOrigin();

    struct Case {
        QPoint point;
        Pos caret;
    };
    // Points are built from the cell metrics, so the cases hold for any font. The caret goes to
    // the nearer edge of a character and may stand past the line's end. The tab fills eight cells:
    // three cells in gives column 1, six cells in gives column 2. Ten cells in, "x" and one empty
    // cell have followed, which gives column 4.
    const Case cases[] = {
        {QPoint(origin + cw + 1, lh / 2), At(1, 2)},          // left half of "b"
        {QPoint(origin + cw + cw - 2, lh / 2), At(1, 3)},     // right half of "b"
        {QPoint(origin + 10 * cw + 1, lh / 2), At(1, 11)},    // beyond the line's end
        {QPoint(origin + 3 * cw, lh + lh / 2), At(2, 1)},     // left part of the tab
        {QPoint(origin + 6 * cw, lh + lh / 2), At(2, 2)},     // right part of the tab
        {QPoint(origin + 10 * cw, 10 * lh), At(2, 4)},        // below the last line
    };
    for (const Case& c : cases) {
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, c.point);
        QCOMPARE(editor->State().caret, c.caret);
        // Only the case that ends at column 11 may leave a selection; the others end at columns 1
        // to 4 and must have none.
        QVERIFY(!editor->State().hasSelection() || editor->State().caret.col.v > 4);
    }
    QVERIFY(editor->hasFocus());

    // Far right: the caret stops at column 1025.
    editor->horizontalScrollBar()->setValue(editor->horizontalScrollBar()->maximum());
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(vp->width() - 2, lh / 2));
    QCOMPARE(editor->State().caret.col, kMaxCaretCol);

    // On a line longer than that, a click reaches every character.
    SetLines(*editor, {std::string(3000, 'w')});
    // End scrolls the line's end into view, so that column 2990 lies inside the viewport when its
    // point is worked out.
    QTest::keyClick(editor.get(), Qt::Key_End);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 2990)));
    QCOMPARE(editor->State().caret, At(1, 2990));
    SetLines(*editor, {"abc", "\tx"});

    // Shift+click extends the selection.
    editor->horizontalScrollBar()->setValue(0);
    // The plain click sets the anchor that the Shift+click must leave in place.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 2)));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, CellPoint(*editor, At(2, 2)));
    QCOMPARE(editor->State().anchor, At(1, 2));
    QCOMPARE(editor->State().caret, At(2, 2));
}

void MouseTest::dragSelects()
{
    auto editor = ShownEditor();
    SetLines(*editor, {"first line", "second line"});
    QWidget* vp = editor->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 3)));
    QTest::mouseMove(vp, CellPoint(*editor, At(2, 4)));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(2, 4)));
    QCOMPARE(editor->State().anchor, At(1, 3));
    QCOMPARE(editor->State().caret, At(2, 4));
}

void MouseTest::dragPastTheEdgeScrolls()
{
    auto editor = ShownEditor(400, 200);
    SetLines(*editor, std::vector<std::string>(100, "text"));
    QWidget* vp = editor->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 2)));
    // One move to 20 pixels below the viewport is all that is sent, so the view has to go on
    // scrolling while the mouse rests there.
    QTest::mouseMove(vp, QPoint(editor->TextOrigin() + 5, vp->height() + 20));
    const int visible = editor->State().visibleLines;
    QTRY_VERIFY(editor->State().topLine.v >= 3);
    QVERIFY(editor->State().caret.line.v > visible);
    QCOMPARE(editor->State().anchor, At(1, 2));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(editor->TextOrigin() + 5, vp->height() + 20));
    const LineNo top = editor->State().topLine;
    QTest::qWait(250);
    QCOMPARE(editor->State().topLine, top); // stops with the button
}

void MouseTest::doubleClickSelectsAWord()
{
    auto editor = ShownEditor();
    SetLines(*editor, {"b a=x+1; c"});
    // Column 6 is the "+". The word runs from blank to blank, so "a=x+1;" is selected whole, from
    // column 3 up to column 9, just after the ";".
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 6)));
    QCOMPARE(editor->State().selectionBegin(), At(1, 3));
    QCOMPARE(editor->State().selectionEnd(), At(1, 9));
}

void MouseTest::draggingTheSelectionMovesOrCopiesIt()
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        QString result;
    };
    const Case cases[] = {
        {Qt::NoModifier, QStringLiteral(" worldhello")},
        {Qt::ControlModifier, QStringLiteral("hello worldhello")},
    };
    for (const Case& c : cases) {
        auto editor = ShownEditor();
        SetLines(*editor, {"hello world"});
        editor->Apply([](EditorState& s) {
            s.anchor = At(1, 1);
            s.caret = At(1, 6);
        });
        // A reference, so the same name shows the text after the drop and again after the undo.
        const EditorState& s = editor->State();
        QWidget* vp = editor->viewport();

        // The press has to land inside the selected "hello"; outside it, the drag would make a new
        // selection.
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 2)));
        QTest::mouseMove(vp, CellPoint(*editor, At(1, 8)));
        QTest::mouseMove(vp, CellPoint(*editor, At(1, 12)));
        // The modifiers come with the release alone, so the drop decides between moving and
        // copying. In a move "hello" leaves columns 1 to 5 and lands after " world".
        QTest::mouseRelease(vp, Qt::LeftButton, c.modifiers, CellPoint(*editor, At(1, 12)));
        QCOMPARE(Lines(s), QStringList({c.result}));

        // One undo group.
        editor->Undo();
        QCOMPARE(Lines(s), QStringList({"hello world"}));
    }

    // Pressed and released inside the selection without moving: a click.
    auto editor = ShownEditor();
    SetLines(*editor, {"hello world"});
    editor->Apply([](EditorState& s) {
        s.anchor = At(1, 1);
        s.caret = At(1, 6);
    });
    // A press on the selection may begin a drag, so it is the release without a move that clears
    // the selection and places the caret.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 3)));
    QVERIFY(!editor->State().hasSelection());
    QCOMPARE(editor->State().caret, At(1, 3));
}

void MouseTest::clickAddsNoGroupBreak()
{
    auto editor = ShownEditor();
    editor->setFocus();
    QTest::keyClicks(editor.get(), QStringLiteral("ab"));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(*editor, At(1, 1)));
    QTest::keyClicks(editor.get(), QStringLiteral("c"));
    QCOMPARE(Lines(editor->State()), QStringList({"cab"}));
    // A single undo must take back "c" together with "ab", although the click moved the caret
    // between them.
    editor->Undo();
    QCOMPARE(WholeText(editor->State()), std::string());
}

void MouseTest::wheelScrollsBySystemLines()
{
    auto editor = ShownEditor(400, 200);
    SetLines(*editor, std::vector<std::string>(100, "text"));
    QWidget* vp = editor->viewport();
    const QPoint at(50, 50);
    // An angle of -120 is one wheel notch towards the user. With three system lines per notch, the
    // top line goes from 1 to 4.
    QWheelEvent down(at, vp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &down);
    QCOMPARE(editor->State().topLine.v, 1 + QApplication::wheelScrollLines());
    QCOMPARE(editor->State().caret, At(1, 1)); // the caret stays
}

QTEST_MAIN(MouseTest)
#include "mouse_test.moc"

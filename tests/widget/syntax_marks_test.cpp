// The syntax check in the editor: a broken script gets a red mark in the
// gutter of the error's line and a red wavy underline under its token, with
// the message when the mouse rests on either; a change starts the check
// afresh, also in the middle of one, and the marks follow their lines at
// once; F9 goes to the next error with its message in a tip, for the text as
// it is; "Help contents" lists all of it.
#include "editor_fixture.h"

#ifndef Q_MOC_RUN
#include "widgets/syntax_marks.h"
#include "windows/help_window.h"
#include "pos_at.h"
#endif

#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

using namespace scrivelle;
using namespace scrivelle::test;

class SyntaxMarksTest : public QObject {
    Q_OBJECT
private slots:
    void brokenLineGetsGutterMarkAndUnderline();
    void fixingTheErrorRemovesTheMarks();
    void aChangeDuringACheckStartsItAfresh();
    void marksFollowInsertedAndRemovedLines();
    void restingTheMouseShowsTheMessage();
    void f9GoesToTheNextErrorAndRoundToTheFirst();
    void f9WithoutErrorsSaysSo();
    void f9DuringACheckAnswersForTheTextAsItIs();
    void helpListsF9AndTheMarks();
    void theEditorMayGoFirst();
};

namespace {

bool IsRed(QRgb c) { return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90; }

// Red pixels in a rectangle of the viewport's picture (overlay included).
int RedIn(ScriptEditor& editor, QRect r)
{
    const QImage img = editor.viewport()->grab().toImage();
    int red = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) red += IsRed(img.pixel(x, y));
    return red;
}

QRect GutterRow(ScriptEditor& e, int row) { return QRect(0, row * e.LineHeight(), e.GutterWidth(), e.LineHeight()); }
QRect TextRow(ScriptEditor& e, int row)
{
    return QRect(e.GutterWidth(), row * e.LineHeight(), e.viewport()->width() - e.GutterWidth(), e.LineHeight());
}

void WaitForCheck(SyntaxMarks& marks) { QTRY_VERIFY_WITH_TIMEOUT(!marks.Checking(), 5000); }

QString Described(const std::vector<gml::SyntaxError>& errors)
{
    QStringList out;
    for (const auto& e : errors)
        out << QStringLiteral("%1:%2 %3").arg(e.line.v).arg(e.column.v).arg(QString::fromStdString(e.message));
    return out.join(QLatin1Char('\n'));
}

} // namespace

void SyntaxMarksTest::brokenLineGetsGutterMarkAndUnderline()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    QVERIFY(SyntaxMarks::kDelayMs <= 300 - 50); // room for the check itself within 300 ms
    SetLines(*editor, {"a = 1", "b = (2 + 3", "c = 4", "#define two", "else d = 5"});
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(3, 6); });
    QVERIFY(marks.Checking());
    WaitForCheck(marks);
    QCOMPARE(Described(marks.Errors()),
             QStringLiteral("2:11 ')' expected to close the '(' at 2:5\n5:1 'else' without 'if'"));

    for (int row : {0, 2, 3}) {
        QCOMPARE(RedIn(*editor, GutterRow(*editor, row)), 0);
        QCOMPARE(RedIn(*editor, TextRow(*editor, row)), 0);
    }
    for (int row : {1, 4}) {
        QVERIFY2(RedIn(*editor, GutterRow(*editor, row)) >= editor->LineHeight() * 3, qPrintable(QString::number(row)));
        // The underline runs under the token only: one cell at the end of
        // line 2, where the ")" is missing; "else" on line 5.
        const auto [x0, x1] = marks.UnderlineSpan(marks.Errors()[row == 1 ? 0 : 1]);
        QCOMPARE(x0, row == 1 ? editor->CellTopLeft(At(2, 11)).x() : editor->TextOrigin());
        QCOMPARE(x1 - x0, editor->CharWidth() * (row == 1 ? 1 : 4));
        QRect under = TextRow(*editor, row);
        QVERIFY(RedIn(*editor, QRect(x0, under.top(), x1 - x0, under.height())) >= (x1 - x0) / 2);
        QCOMPARE(RedIn(*editor, QRect(x1 + 1, under.top(), under.right() - x1, under.height())), 0);
    }
}

void SyntaxMarksTest::fixingTheErrorRemovesTheMarks()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    SetLines(*editor, {"x = (1 + 2"});
    WaitForCheck(marks);
    QCOMPARE(marks.Errors().size(), std::size_t(1));
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 11); });
    editor->TypeChar(')');
    QVERIFY(marks.Checking());
    WaitForCheck(marks);
    QCOMPARE(Described(marks.Errors()), QString());
    QCOMPARE(RedIn(*editor, editor->viewport()->rect()), 0);
}

void SyntaxMarksTest::aChangeDuringACheckStartsItAfresh()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    // Long enough that its check takes many slices.
    std::vector<std::string> lines(200000, "hp = point_distance(x, y, other.x, other.y) + 1;");
    lines.back() = "oops(";
    SetLines(*editor, lines);
    QVERIFY(!marks.CheckNow(0)); // begun, far from done
    QVERIFY(marks.Checking());
    // Line 1 broken, the last line mended, while the check runs.
    editor->Apply([](EditorState& s) { s.caret = s.anchor = Pos(LineNo(s.lines().count()), ColNo(6)); });
    editor->TypeChar(')');
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 1); });
    editor->TypeChar('+');
    WaitForCheck(marks);
    QCOMPARE(Described(marks.Errors()), QStringLiteral("1:1 a statement cannot start with '+'"));
}

// A line put in or taken out above a mark moves the mark and its underline
// with its line in the same repaint, long before the next check; a mark on a
// line that changed goes until the next check says.
void SyntaxMarksTest::marksFollowInsertedAndRemovedLines()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    SetLines(*editor, {"a = 1", "b = (3", "#define two", "c = 2", "d = )"});
    WaitForCheck(marks);
    const QString first = QStringLiteral("')' expected to close the '(' at ");
    const QString second = QStringLiteral("5:5 a value expected before ')'");
    QCOMPARE(Described(marks.Errors()), QStringLiteral("2:7 ") + first + QStringLiteral("2:5\n") + second);
    const auto markedRows = [&] {
        QList<int> rows;
        for (int row = 0; row < 7; ++row)
            if (RedIn(*editor, GutterRow(*editor, row)) > 0) rows << row + 1;
        return rows;
    };
    QCOMPARE(markedRows(), QList<int>({2, 5}));

    // Enter at the end of line 1: the marks go down with their lines.
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 6); });
    QTest::keyClick(editor.get(), Qt::Key_Return);
    QVERIFY(marks.Checking()); // no check has run since
    QCOMPARE(Described(marks.Errors()), QStringLiteral("3:7 ") + first + QStringLiteral("2:5\n6:5 a value expected before ')'"));
    QCOMPARE(markedRows(), QList<int>({3, 6}));
    const auto [x0, x1] = marks.UnderlineSpan(marks.Errors()[0]);
    const QRect row3 = TextRow(*editor, 2);
    QVERIFY(RedIn(*editor, QRect(x0, row3.top(), x1 - x0, row3.height())) > 0);
    QCOMPARE(RedIn(*editor, TextRow(*editor, 1)), 0);

    // Back again, and then line 1 taken out whole: they go up.
    QTest::keyClick(editor.get(), Qt::Key_Backspace);
    QCOMPARE(markedRows(), QList<int>({2, 5}));
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 1); });
    QTest::keyClick(editor.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(editor.get(), Qt::Key_Delete);
    QCOMPARE(Lines(editor->State()).first(), QStringLiteral("b = (3"));
    QCOMPARE(Described(marks.Errors()), QStringLiteral("1:7 ") + first + QStringLiteral("2:5\n4:5 a value expected before ')'"));
    QCOMPARE(markedRows(), QList<int>({1, 4}));

    // Typing on the marked line hides its mark; the other one stays. The
    // next check says where the error now is.
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 1); });
    editor->TypeChar(' ');
    QCOMPARE(Described(marks.Errors()), QStringLiteral("4:5 a value expected before ')'"));
    QCOMPARE(markedRows(), QList<int>({4}));
    WaitForCheck(marks);
    QCOMPARE(Described(marks.Errors()), QStringLiteral("1:8 ") + first + QStringLiteral("1:6\n4:5 a value expected before ')'"));
    QCOMPARE(markedRows(), QList<int>({1, 4}));
}

void SyntaxMarksTest::restingTheMouseShowsTheMessage()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    SetLines(*editor, {"a = 1", "    b == 2"});
    WaitForCheck(marks);
    const QString message = QStringLiteral("an assignment operator expected after 'b'");
    const int y = editor->LineHeight() + editor->LineHeight() / 2;
    QCOMPARE(marks.MessageAt(QPoint(2, y)), message);                                  // the gutter mark
    QCOMPARE(marks.MessageAt(CellPoint(*editor, At(2, 7))), message);                 // on "=="
    QCOMPARE(marks.MessageAt(CellPoint(*editor, At(2, 5))), QString());               // "b" is not underlined
    QCOMPARE(marks.MessageAt(QPoint(2, editor->LineHeight() / 2)), QString());         // line 1
    QCOMPARE(marks.MessageAt(CellPoint(*editor, At(2, 10))), QString());              // after the token

    QHelpEvent help(QEvent::ToolTip, QPoint(2, y), editor->viewport()->mapToGlobal(QPoint(2, y)));
    QApplication::sendEvent(editor->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), message);
    QToolTip::hideText();
}

void SyntaxMarksTest::f9GoesToTheNextErrorAndRoundToTheFirst()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    SetLines(*editor, {"a = )", "#define two", "b = 1", "#define three", "c = = 3"});
    WaitForCheck(marks);
    QCOMPARE(marks.Errors().size(), std::size_t(2));
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(3, 1); });
    QTest::keyClick(editor.get(), Qt::Key_F9);
    QCOMPARE(editor->State().caret, At(5, 5));
    QVERIFY(!editor->State().hasSelection());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("a value expected before '='"));
    // From the last error round to the first.
    QTest::keyClick(editor.get(), Qt::Key_F9);
    QCOMPARE(editor->State().caret, At(1, 5));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("a value expected before ')'"));
    QCOMPARE(Lines(editor->State()), QStringList({"a = )", "#define two", "b = 1", "#define three", "c = = 3"}));
    QToolTip::hideText();

    // F9 right after a change checks the text as it now is.
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(3, 6); });
    editor->TypeChar('*');
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 1); });
    QVERIFY(marks.Checking());
    QTest::keyClick(editor.get(), Qt::Key_F9);
    QCOMPARE(editor->State().caret, At(1, 5));
    QTest::keyClick(editor.get(), Qt::Key_F9);
    QCOMPARE(editor->State().caret, At(3, 7));
    QToolTip::hideText();
}

void SyntaxMarksTest::f9WithoutErrorsSaysSo()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    SetLines(*editor, {"if a = 1 then b = 2 else { c[1, 2] = other.d }"});
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 4); });
    QTest::keyClick(editor.get(), Qt::Key_F9);
    QCOMPARE(editor->State().caret, At(1, 4));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("No syntax errors"));
    QVERIFY(QToolTip::isVisible());
    QToolTip::hideText();
}

// F9 while the check of a long script runs: the answer waits for that check
// (the window answering meanwhile, with "Checking…" in the tip), and is
// given for the text as it is then, not for the text of the last finished
// check.
void SyntaxMarksTest::f9DuringACheckAnswersForTheTextAsItIs()
{
    auto editor = ShownEditor(500, 200);
    SyntaxMarks marks(editor.get());
    // Long enough that its check takes far longer than F9 holds the window.
    std::vector<std::string> lines(1000000, "hp = point_distance(x, y, other.x, other.y) + 1;");
    lines.back() = "oops(";
    SetLines(*editor, lines);
    QVERIFY(marks.CheckNow());
    QCOMPARE(marks.Errors().size(), std::size_t(1));

    // The error mended, and F9 at once from line 1: the last check's error
    // is gone, and no answer comes before the check of the text as it is.
    const LineNo last(static_cast<int>(lines.size()));
    editor->Apply([&](EditorState& s) { s.caret = s.anchor = Pos(last, ColNo(6)); });
    editor->TypeChar(')');
    editor->Apply([](EditorState& s) { s.caret = s.anchor = At(1, 1); });
    QTest::keyClick(editor.get(), Qt::Key_F9);
    QVERIFY(marks.AnswerWaiting());
    QCOMPARE(editor->State().caret, At(1, 1));

    // Meanwhile the window takes keys: the last line broken, so that the
    // check starts again. The tip says that it is checking, and the answer
    // is for the text with the "+".
    editor->Apply([&](EditorState& s) { s.caret = s.anchor = Pos(last, ColNo(1)); });
    QTest::keyClick(editor.get(), Qt::Key_Plus);
    QCOMPARE(Lines(editor->State()).last(), QStringLiteral("+oops()"));
    QVERIFY(marks.AnswerWaiting());
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Checking\u2026"));
    QTRY_VERIFY_WITH_TIMEOUT(!marks.AnswerWaiting(), 60000);
    QCOMPARE(editor->State().caret, Pos(last, ColNo(1)));
    QCOMPARE(QToolTip::text(), QStringLiteral("a statement cannot start with '+'"));
    QCOMPARE(Described(marks.Errors()), QStringLiteral("1000000:1 a statement cannot start with '+'"));
    QToolTip::hideText();
}

void SyntaxMarksTest::helpListsF9AndTheMarks()
{
    const QString help = HelpWindow::HelpText();
    QVERIFY(help.contains(QStringLiteral("<b>F9</b>")));
    QVERIFY(help.contains(QStringLiteral("Red mark in the gutter")));
    QVERIFY(help.contains(QStringLiteral("Red wavy underline")));
    QVERIFY(help.contains(QStringLiteral("No syntax errors")));
}

// As in the main window, where the editor is deleted before the marks: a
// check under way stops, and nothing touches the editor any more.
void SyntaxMarksTest::theEditorMayGoFirst()
{
    auto editor = ShownEditor(500, 200);
    auto marks = std::make_unique<SyntaxMarks>(editor.get());
    SetLines(*editor, std::vector<std::string>(50000, "a = (b + c) * d"));
    QVERIFY(!marks->CheckNow(0));
    editor.reset();
    QTest::qWait(SyntaxMarks::kDelayMs + 50);
    QVERIFY(marks->CheckNow());
    QCOMPARE(marks->GoToNextError(), QString());
    marks.reset();
}

QTEST_MAIN(SyntaxMarksTest)
#include "syntax_marks_test.moc"

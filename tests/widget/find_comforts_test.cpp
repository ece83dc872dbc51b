// What "Find and Replace" does while it is open: the count on its status
// line, the soft background of the matches in view, the search as the text
// is typed (and Escape giving the caret and view back), "In selection", the
// window moving off the match it found, and the drop-down lists of the
// run's texts.
#include "app/unit1.h"
#include "app/application.h"
#include "core/commands.h"
#include "widgets/script_editor.h"
#include "windows/find_window.h"
#include "windows/go_to_line_window.h"
#include "windows/match_highlight.h"
#include "editor_fixture.h"
#include "pos_at.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>

using namespace scrivelle;

namespace {

void SetText(ScriptEditor* e, const std::string& bytes, Pos caret = At(1, 1)) { test::LoadText(*e, bytes, caret); }

void Select(ScriptEditor* e, Pos anchor, Pos caret)
{
    e->Apply([&](EditorState& s) {
        s.anchor = anchor;
        s.caret = caret;
    });
}

QString Text(const ScriptEditor* e) { return QString::fromLatin1(WholeText(e->State())); }

// `count` lines "x = N; // hp" with "hp" in some of them.
std::string Numbered(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += "x = " + std::to_string(i) + ";\n";
    return bytes;
}

} // namespace

class FindComfortsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theStatusLineCountsTheMatches();
    void aBigScriptIsCountedInTheBackground();
    void matchesInViewGetASoftBackground();
    void typingFindsFromWhereTheSearchBegan();
    void escapeGivesBackTheCaretAndTheView();
    void inSelectionKeepsToTheSelection();
    void theWindowMovesOffTheMatch();
    void theWindowMovesOffTheLineGoneTo();
    void theBoxesRememberTheRunsTexts();

private:
    // The window shown, its count done.
    void openWith(const QString& text);

    std::unique_ptr<Form1> form;
    ScriptEditor* editor = nullptr;
    FindWindow* find = nullptr;
};

void FindComfortsTest::init()
{
    form = std::make_unique<Form1>();
    form->resize(700, 500);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    editor = form->SynEdit1;
    find = form->findWindow();
    editor->setFocus();
}

void FindComfortsTest::cleanup()
{
    find->hide();
    form->goToLineWindow()->hide();
    form.reset();
}

void FindComfortsTest::openWith(const QString& text)
{
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    find->FindWhat->setText(text);
    QTRY_VERIFY(!find->counting());
}

void FindComfortsTest::theStatusLineCountsTheMatches()
{
    SetText(editor, "hp = max_hp;\nhp -= 1;\nHP\n", At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(find->FindWhat->text(), QStringLiteral("hp"));
    QCOMPARE(find->Count->text(), QStringLiteral("4 matches")); // counted as the window opens
    find->MatchCase->setChecked(true);
    QCOMPARE(find->Count->text(), QStringLiteral("3 matches"));
    find->WholeWord->setChecked(true);
    QCOMPARE(find->Count->text(), QStringLiteral("2 matches"));
    QTest::keyClick(find->FindWhatList, Qt::Key_End);
    QTest::keyClicks(find->FindWhatList, QStringLiteral("x")); // "hpx"
    QCOMPARE(find->Count->text(), QStringLiteral("No matches"));
    find->FindWhat->setText(QStringLiteral("max"));
    find->WholeWord->setChecked(false);
    QCOMPARE(find->Count->text(), QStringLiteral("1 match"));
    // After a Find the count stays; after a replacement it is counted again.
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(find->Count->text(), QStringLiteral("1 match"));
    find->ReplaceWith->setText(QStringLiteral("min"));
    QTest::mouseClick(find->ReplaceAllButton, Qt::LeftButton);
    QCOMPARE(find->Status->text(), QStringLiteral("1 replaced"));
    QCOMPARE(find->Count->text(), QStringLiteral("No matches"));
    // Nothing to count: nothing said.
    find->FindWhat->clear();
    QCOMPARE(find->Count->text(), QString());
    find->RegularExpression->setChecked(true);
    find->FindWhat->setText(QStringLiteral("a("));
    QCOMPARE(find->Count->text(), QString());
}

void FindComfortsTest::aBigScriptIsCountedInTheBackground()
{
    // 40 MB with a match on every line: the count goes in slices between
    // events and stops past 10,000; a rarer word is counted to the end.
    std::string bytes;
    const std::string line = "draw_sprite(spr_player, image_index, x, y); // the player\n";
    while (bytes.size() < (40u << 20)) bytes += line;
    bytes += "needle\n";
    SetText(editor, bytes, At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->FindWhat->setText(QStringLiteral("player"));
    QTRY_VERIFY(!find->counting());
    QCOMPARE(find->Count->text(), QStringLiteral("more than 10,000 matches"));
    find->RegularExpression->setChecked(true);
    find->FindWhat->setText(QStringLiteral("(?<!x)ne+dle")); // tried on every line with an n
    QVERIFY(find->counting()); // not done in one slice: the window goes on serving events
    QCOMPARE(find->Count->text(), QStringLiteral("Counting..."));
    QTRY_VERIFY_WITH_TIMEOUT(!find->counting(), 20000);
    QCOMPARE(find->Count->text(), QStringLiteral("1 match"));
    // A change of the script counts again.
    editor->Apply([](EditorState& s) {
        s.caret = s.anchor = At(1, 1);
        ReplaceSelection(s, "needle ");
    });
    QTRY_COMPARE_WITH_TIMEOUT(find->Count->text(), QStringLiteral("2 matches"), 20000);
}

void FindComfortsTest::matchesInViewGetASoftBackground()
{
    SetText(editor, "hp = 1;\nx = hp + hp;\ny = 2;\n", At(3, 1));
    openWith(QStringLiteral("hp"));
    const MatchHighlight* h = find->highlight();
    QVERIFY(h->showing());
    QTRY_COMPARE(h->shownOn(LineNo(2)).size(), std::size_t(2));
    QCOMPARE(h->shownOn(LineNo(1)).size(), std::size_t(1));
    QCOMPARE(h->shownOn(LineNo(3)).size(), std::size_t(0));
    // On the screen: the cells of a match have the soft colour behind their
    // text, the others the window's. (The bottom row of a cell is below the
    // glyphs.)
    const QImage picture = editor->viewport()->grab().toImage();
    const auto at = [&](Pos p) {
        const QPoint cell = editor->CellTopLeft(p);
        return picture.pixelColor(cell.x() + editor->CharWidth() / 2, cell.y() + editor->LineHeight() - 1);
    };
    const QColor base = editor->palette().color(QPalette::Active, QPalette::Base);
    QCOMPARE(at(At(3, 3)), base);
    QVERIFY2(at(At(2, 5)) != base, "no background behind the match");
    QVERIFY(at(At(2, 5)).blue() < at(At(2, 5)).red()); // yellowish
    QCOMPARE(at(At(2, 5)), at(At(2, 10)));
    QCOMPARE(at(At(2, 7)), base);
    // The backgrounds follow the search and go with the window.
    find->FindWhat->setText(QStringLiteral("y"));
    QTRY_COMPARE(h->shownOn(LineNo(3)).size(), std::size_t(1));
    QTest::keyClick(find->FindWhatList, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QVERIFY(!h->showing());
    QCOMPARE(editor->viewport()->grab().toImage().pixelColor(editor->CellTopLeft(At(2, 5)) +
                                                             QPoint(editor->CharWidth() / 2, editor->LineHeight() - 1)),
             base);
}

void FindComfortsTest::typingFindsFromWhereTheSearchBegan()
{
    // 300 lines; the caret at line 100. Typing selects the first match from
    // there and brings it into view; more letters search again from there.
    std::string bytes = Numbered(300);
    SetText(editor, bytes, At(100, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->FindWhat->clear();
    QTest::keyClicks(find->FindWhatList, QStringLiteral("= 2"));
    QCOMPARE(editor->State().anchor, At(200, 3)); // "x = 200;": from line 100 on
    QCOMPARE(editor->State().caret, At(200, 6));
    const int top = editor->State().topLine.v;
    QVERIFY(top <= 200 - 3 && 200 + 3 < top + editor->State().visibleLines);
    QTest::keyClicks(find->FindWhatList, QStringLiteral("5"));
    QCOMPARE(editor->State().anchor, At(250, 3));
    QTest::keyClick(find->FindWhatList, Qt::Key_Backspace); // "= 2" again: back to 200
    QCOMPARE(editor->State().anchor, At(200, 3));
    QTest::keyClicks(find->FindWhatList, QStringLiteral("99;"));
    QCOMPARE(editor->State().anchor, At(299, 3));
    QTest::keyClicks(find->FindWhatList, QStringLiteral("x")); // nothing: the caret goes back
    QCOMPARE(find->Status->text(), QStringLiteral("Not found"));
    QCOMPARE(editor->State().caret, At(100, 1));
    QVERIFY(!editor->State().hasSelection());
    QCOMPARE(Text(editor).left(8), QStringLiteral("x = 1;\r\n")); // nothing typed into the script
    // Round the end, as Find Next goes.
    find->FindWhat->clear();
    QTest::keyClicks(find->FindWhatList, QStringLiteral("= 7;"));
    QCOMPARE(editor->State().anchor, At(7, 3));
    QCOMPARE(find->Status->text(), QStringLiteral("Wrapped around"));
    // Enter goes on from the match; typing then searches from there.
    find->FindWhat->clear();
    QTest::keyClicks(find->FindWhatList, QStringLiteral("= 1"));
    QCOMPARE(editor->State().anchor, At(100, 3));
    QTest::keyClick(find->FindWhatList, Qt::Key_Return);
    QCOMPARE(editor->State().anchor, At(101, 3));
    QTest::keyClicks(find->FindWhatList, QStringLiteral("0")); // "= 10": line 101 holds it
    QCOMPARE(editor->State().anchor, At(101, 3));
}

void FindComfortsTest::escapeGivesBackTheCaretAndTheView()
{
    SetText(editor, Numbered(300), At(20, 3));
    Select(editor, At(20, 1), At(20, 3));
    const Pos anchor = editor->State().anchor, caret = editor->State().caret;
    const LineNo top = editor->State().topLine;
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->FindWhat->clear();
    QTest::keyClicks(find->FindWhatList, QStringLiteral("= 250"));
    QCOMPARE(editor->State().anchor, At(250, 3));
    QVERIFY(editor->State().topLine != top);
    // A scroll meanwhile moves neither the caret nor the selection.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->value() - 5);
    QCOMPARE(editor->State().anchor, At(250, 3));
    QTest::keyClick(find->FindWhatList, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QCOMPARE(editor->State().anchor, anchor);
    QCOMPARE(editor->State().caret, caret);
    QCOMPARE(editor->State().topLine, top);
    // After Find Next the match is where the user is: Escape leaves it.
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->FindWhat->setText(QStringLiteral("= 260"));
    QTest::keyClick(find->FindWhatList, Qt::Key_Return);
    QCOMPARE(editor->State().anchor, At(260, 3));
    QTest::keyClick(find->FindWhatList, Qt::Key_Escape);
    QCOMPARE(editor->State().anchor, At(260, 3));
}

void FindComfortsTest::inSelectionKeepsToTheSelection()
{
    SetText(editor, "hp = 1;\nhp = hp + 1;\nhp = 2;\nhp\n", At(1, 1));
    QCOMPARE(find->InSelection->text(), QStringLiteral("In &selection"));
    // Lines 2 and 3 selected down to column 1 of line 4: ticked on opening.
    Select(editor, At(2, 1), At(4, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(find->InSelection->isChecked());
    find->FindWhat->setText(QStringLiteral("hp"));
    QTRY_VERIFY(!find->counting());
    QCOMPARE(find->Count->text(), QStringLiteral("3 matches"));
    // Find Next and Previous go round within it.
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(editor->State().anchor, At(2, 1));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(editor->State().anchor, At(2, 6));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(editor->State().anchor, At(3, 1));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(editor->State().anchor, At(2, 1));
    QCOMPARE(find->Status->text(), QStringLiteral("Wrapped around"));
    QTest::mouseClick(find->FindPreviousButton, Qt::LeftButton);
    QCOMPARE(editor->State().anchor, At(3, 1));
    // Replace All replaces only there, and the range still holds its lines
    // afterwards.
    find->ReplaceWith->setText(QStringLiteral("health"));
    QTest::mouseClick(find->ReplaceAllButton, Qt::LeftButton);
    QCOMPARE(find->Status->text(), QStringLiteral("3 replaced"));
    QCOMPARE(Text(editor), QStringLiteral("hp = 1;\r\nhealth = health + 1;\r\nhealth = 2;\r\nhp\r\n"));
    find->FindWhat->setText(QStringLiteral("health"));
    QTRY_VERIFY(!find->counting());
    QCOMPARE(find->Count->text(), QStringLiteral("3 matches"));
    // Unticked: the whole script.
    find->InSelection->setChecked(false);
    find->FindWhat->setText(QStringLiteral("hp"));
    QTRY_VERIFY(!find->counting());
    QCOMPARE(find->Count->text(), QStringLiteral("2 matches"));
    // A selection within one line opens the window unticked; Alt+S ticks it.
    find->hide();
    Select(editor, At(1, 1), At(1, 3));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!find->InSelection->isChecked());
    find->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), find);
    QTest::keyClick(find->FindWhatList, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(find->InSelection->isChecked()); // (a button's access letter clicks it a moment later)
    QTRY_VERIFY(!find->counting());
    QCOMPARE(find->Count->text(), QStringLiteral("1 match"));
}

void FindComfortsTest::theWindowMovesOffTheMatch()
{
    SetText(editor, Numbered(400), At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    // The window stands over the middle of the editor, where a match far
    // down will show.
    const QPoint middle = editor->viewport()->mapToGlobal(editor->viewport()->rect().center());
    find->move(editor->viewport()->mapToGlobal(QPoint(0, 0)).x(), middle.y() - find->frameGeometry().height() / 2);
    find->FindWhat->setText(QStringLiteral("x = 300;"));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(editor->State().anchor, At(300, 1));
    const EditorState& s = editor->State();
    // The match line has three lines around it in the view...
    QVERIFY(s.topLine.v <= 297 && 303 < s.topLine.v + s.visibleLines);
    // ... and the window does not cover it.
    const QRect match(editor->viewport()->mapToGlobal(editor->CellTopLeft(At(300, 1))),
                      QSize(8 * editor->CharWidth(), editor->LineHeight()));
    QVERIFY2(!find->frameGeometry().intersects(match), "the window covers the match");
    // The next line's match, in view already and not covered: the view
    // and the window stay.
    const QPoint at = find->pos();
    const LineNo top = s.topLine;
    find->FindWhat->setText(QStringLiteral("x = 302;"));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(editor->State().anchor, At(302, 1));
    QCOMPARE(editor->State().topLine, top);
    const QRect next(editor->viewport()->mapToGlobal(editor->CellTopLeft(At(302, 1))),
                     QSize(8 * editor->CharWidth(), editor->LineHeight()));
    QVERIFY(!find->frameGeometry().intersects(next));
    if (at.y() < match.top()) QCOMPARE(find->pos(), at); // it went above: line 302 is further from it
}

void FindComfortsTest::theWindowMovesOffTheLineGoneTo()
{
    SetText(editor, Numbered(400), At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    const QPoint middle = editor->viewport()->mapToGlobal(editor->viewport()->rect().center());
    find->move(editor->viewport()->mapToGlobal(QPoint(0, 0)).x(), middle.y() - find->frameGeometry().height() / 2);
    GoToLineWindow* go = form->goToLineWindow();
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    go->LineNumber->setText(QStringLiteral("250"));
    QSignalSpy went(go, &GoToLineWindow::wentToLine);
    QTest::keyClick(go->LineNumber, Qt::Key_Return);
    QCOMPARE(went.count(), 1); // one Enter, one go
    QVERIFY(!go->isVisible());
    const EditorState& s = editor->State();
    QCOMPARE(s.caret, At(250, 1));
    QVERIFY(s.topLine.v <= 247 && 253 < s.topLine.v + s.visibleLines);
    const QRect line(editor->viewport()->mapToGlobal(editor->CellTopLeft(At(250, 1))),
                     QSize(6 * editor->CharWidth(), editor->LineHeight()));
    QVERIFY2(!find->frameGeometry().intersects(line), "the window covers the line gone to");
}

void FindComfortsTest::theBoxesRememberTheRunsTexts()
{
    SetText(editor, "a b c\n", At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    for (const char* text : {"a", "b", "a"}) {
        find->FindWhat->setText(QLatin1String(text));
        QTest::keyClick(find->FindWhatList, Qt::Key_Return);
    }
    QCOMPARE(find->FindWhatList->count(), 2); // the newest first, each once
    QCOMPARE(find->FindWhatList->itemText(0), QStringLiteral("a"));
    QCOMPARE(find->FindWhatList->itemText(1), QStringLiteral("b"));
    QCOMPARE(find->FindWhat->text(), QStringLiteral("a"));
    QCOMPARE(find->ReplaceWithList->count(), 0); // only replacements remember a replacement
    find->ReplaceWith->setText(QStringLiteral("z"));
    QTest::mouseClick(find->ReplaceButton, Qt::LeftButton);
    QCOMPARE(find->ReplaceWithList->count(), 1);
    QCOMPARE(find->ReplaceWithList->itemText(0), QStringLiteral("z"));
    // The last 16 of them.
    for (int i = 0; i < 20; ++i) {
        find->FindWhat->setText(QStringLiteral("t%1").arg(i));
        QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    }
    QCOMPARE(find->FindWhatList->count(), FindWindow::kHistory);
    QCOMPARE(find->FindWhatList->itemText(0), QStringLiteral("t19"));
    QCOMPARE(find->FindWhatList->itemText(15), QStringLiteral("t4"));
    // Choosing one puts it in the box and counts it; typing never completes
    // from the list.
    find->FindWhatList->setCurrentIndex(15);
    QCOMPARE(find->FindWhat->text(), QStringLiteral("t4"));
    find->FindWhat->clear();
    QTest::keyClicks(find->FindWhatList, QStringLiteral("t1"));
    QCOMPARE(find->FindWhat->text(), QStringLiteral("t1"));
    // Nothing of it is kept on disk: a new window starts with empty lists.
    FindWindow fresh(editor, form.get());
    QCOMPARE(fresh.FindWhatList->count(), 0);
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    FindComfortsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "find_comforts_test.moc"

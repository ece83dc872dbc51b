// "Find and Replace" and "Go to Line" in the main window: the four keys in
// the editor, taken before the popups and the editor; the windows' controls;
// a long search that shows its progress and stops on Escape.
#include "app/unit1.h"
#include "app/application.h"
#include "core/commands.h"
#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "widgets/script_editor.h"
#include "windows/find_window.h"
#include "windows/go_to_line_window.h"
#include "windows/help_window.h"
#include "editor_fixture.h"
#include "pos_at.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <cstring>
#include <memory>

using namespace scrivelle;

namespace {

// Breaks are given here as \n, but WholeText gives them back as \r\n, so expected whole texts
// below are written with \r\n.
void SetText(ScriptEditor* e, const std::string& bytes, Pos caret = At(1, 1)) { test::LoadText(*e, bytes, caret); }

// One line without its break, n counted from 1. The bytes are read as Latin-1, one character for
// each byte.
QString Line(const ScriptEditor* e, int n) { return QString::fromLatin1(e->State().lines().text(LineNo(n))); }

} // namespace

// Qt Test runs each private slot as a test, in the order declared, except init and cleanup, which
// it calls around every one of them. Each test so gets a main window of its own, and no search
// text, ticked box or caret is carried from one test to the next.
class FindWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ctrlHOpensTheWindowWithTheWordAtTheCaret();
    void theWindowsControls();
    void f3FindsOnAndShiftF3Back();
    void f3WithNothingToFindOpensTheWindow();
    void keysEndPopupsAndTypeNothing();
    void replaceAndReplaceAllAreOneUndoEach();
    void aBadPatternShowsItsError();
    void escapeClosesAndTheEditorGetsTheKeyboard();
    void goToLine();
    void aLongSearchShowsProgressAndStopsOnEscape();
    void theWindowsComeAfterTheFirstFrame();
    void aStoppedReplaceAllChangesNothing();
    void theHelpListsTheKeys();
    void oneEnterIsOneFindNextInEachBox();
    void accessLettersSelectTheTextOfTheBoxWithTheFocus();
    void theStatusLineIsClearedWhenTheWindowOpensAgain();
    void aCostlyPatternStopsWithItsLineNamed();
    void theHelpListsWhatTheWindowOffers();

private:
    // Owns the main window. editor and find are borrowed from it and are valid only from init
    // until cleanup resets it.
    std::unique_ptr<Form1> form;
    ScriptEditor* editor = nullptr;
    FindWindow* find = nullptr;
};

void FindWindowTest::init()
{
    form = std::make_unique<Form1>();
    form->show();
    // Waits for the window to be on the screen, since the tests go on to check visibility, focus
    // and active windows.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    editor = form->SynEdit1;
    find = form->findWindow();
    editor->setFocus();
}

void FindWindowTest::cleanup()
{
    // Both windows have to be hidden before the reset: find is a child of the form and dangles
    // once the form is gone.
    find->hide();
    form->goToLineWindow()->hide();
    form.reset();
}

void FindWindowTest::ctrlHOpensTheWindowWithTheWordAtTheCaret()
{
    // Column 8 lies inside max_hp, which fills columns 6 to 11. The whole word is expected in the
    // box, the part before the caret and the underscore included.
    SetText(editor, "hp = max_hp;\n", At(1, 8));
    QVERIFY(!find->isVisible()); // made at start-up, hidden
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QCOMPARE(find->windowTitle(), QStringLiteral("Find and Replace"));
    QCOMPARE(find->FindWhat->text(), QStringLiteral("max_hp"));
    QCOMPARE(find->FindWhat->selectedText(), QStringLiteral("max_hp"));
    QCOMPARE(Line(editor, 1), QStringLiteral("hp = max_hp;")); // no character typed
    // A selection within one line comes first.
    find->hide();
    // Columns 4 to 6 are selected, the caret standing before column 7: that is "= m". The caret
    // still touches max_hp, so the check below shows that the selection wins over the word.
    editor->Apply([](EditorState& s) {
        s.anchor = At(1, 4);
        s.caret = At(1, 7);
    });
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(find->FindWhat->text(), QStringLiteral("= m"));
}

void FindWindowTest::theWindowsControls()
{
    // Looks a button up by its object name. An unknown name gives an empty string, so the
    // comparison fails with a message instead of a null pointer being used.
    const auto text = [&](const char* name) {
        if (auto* b = find->findChild<QAbstractButton*>(QLatin1String(name))) return b->text();
        return QString();
    };
    QCOMPARE(text("MatchCase"), QStringLiteral("Match &case"));
    QCOMPARE(text("WholeWord"), QStringLiteral("&Whole word"));
    QCOMPARE(text("RegularExpression"), QStringLiteral("Regular e&xpression"));
    QCOMPARE(text("FindNextButton"), QStringLiteral("&Find Next"));
    QCOMPARE(text("FindPreviousButton"), QStringLiteral("Find Pre&vious"));
    QCOMPARE(text("ReplaceButton"), QStringLiteral("&Replace"));
    QCOMPARE(text("ReplaceAllButton"), QStringLiteral("Replace &All"));
    QCOMPARE(text("CloseButton"), QStringLiteral("Close"));
    // The default button takes an Enter that the focused control does not use itself;
    // aBadPatternShowsItsError relies on this with a check box.
    QVERIFY(find->FindNextButton->isDefault());
    QStringList labels;
    // Only a label with a buddy has an access letter that leads to a box, so labels without one
    // are left out. The texts are sorted so that the order of the children does not matter.
    for (auto* l : find->findChildren<QLabel*>())
        if (l->buddy()) labels << l->text();
    labels.sort();
    QCOMPARE(labels, QStringList({"Fi&nd what:", "Re&place with:"}));
    // Over the main window, not a window of its own in the task bar.
    QCOMPARE(find->parentWidget(), form.get());
    QVERIFY(find->windowFlags() & Qt::Tool);
}

void FindWindowTest::f3FindsOnAndShiftF3Back()
{
    SetText(editor, "ab ab\nab\n", At(1, 1));
    find->FindWhat->setText(QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_F3);
    // A match that starts right at the caret counts, so the first F3 selects the one at column 1
    // and does not skip to column 4. The next F3 goes on from the end of that selection.
    QCOMPARE(editor->State().anchor, At(1, 1));
    QCOMPARE(editor->State().caret, At(1, 3));
    QTest::keyClick(editor, Qt::Key_F3);
    QCOMPARE(editor->State().anchor, At(1, 4));
    QTest::keyClick(editor, Qt::Key_F3);
    QCOMPARE(editor->State().anchor, At(2, 1));
    QTest::keyClick(editor, Qt::Key_F3); // around the end
    QCOMPARE(editor->State().anchor, At(1, 1));
    QCOMPARE(find->Status->text(), QStringLiteral("Wrapped around"));
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier); // around the start
    QCOMPARE(editor->State().anchor, At(2, 1));
    // Searching back also leaves the anchor at the start of the match and the caret at its end.
    QCOMPARE(editor->State().caret, At(2, 3));
    QTest::keyClick(editor, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(editor->State().anchor, At(1, 4));
    QVERIFY(!find->isVisible()); // F3 needs no window
    find->FindWhat->setText(QStringLiteral("zz"));
    QTest::keyClick(editor, Qt::Key_F3);
    QCOMPARE(find->Status->text(), QStringLiteral("Not found"));
    // A search that finds nothing leaves the earlier match selected.
    QCOMPARE(editor->State().anchor, At(1, 4));
    // The same keys in the open window; Ctrl+F3 is none of them.
    find->open();
    find->FindWhat->setText(QStringLiteral("ab"));
    QTest::keyClick(find->FindWhat, Qt::Key_F3);
    QCOMPARE(editor->State().anchor, At(2, 1));
    QTest::keyClick(find->FindWhat, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(editor->State().anchor, At(1, 4));
    QTest::keyClick(find->FindWhat, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(editor->State().anchor, At(1, 4));
}

void FindWindowTest::f3WithNothingToFindOpensTheWindow()
{
    // Only blanks and no selection: there is no word at the caret to search for, so F3 has nothing
    // to go on and the box stays empty.
    SetText(editor, "  \n");
    QTest::keyClick(editor, Qt::Key_F3);
    QVERIFY(find->isVisible());
    QCOMPARE(find->FindWhat->text(), QString());
}

void FindWindowTest::keysEndPopupsAndTypeNothing()
{
    SetText(editor, "\n", At(1, 1));
    CompletionPopups* popups = form->completion_;
    // "." starts a popup's delay (no start-up adjustment without a load);
    // Ctrl+H ends it.
    QTest::keyClick(editor, Qt::Key_Period);
    // The popup is only waiting for its delay here and is not open yet. The keys have to end both
    // states, a pending popup and an open one, and this test takes them in turn.
    QVERIFY(popups->machine().pending(Popup::SynCompletionProposal2));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!popups->machine().pending(Popup::SynCompletionProposal1));
    QVERIFY(!popups->machine().pending(Popup::SynCompletionProposal2));
    find->hide();
    // An open popup closes without completing; Ctrl+L opens its window.
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+F opens a popup at once, with no delay, so the open state can be checked right after
    // the key.
    QVERIFY(popups->machine().openPopup().has_value());
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!popups->machine().openPopup().has_value());
    QVERIFY(form->goToLineWindow()->isVisible());
    // The line still holds just the full stop typed at the start: neither the three Ctrl keys nor
    // the closed popup added anything.
    QCOMPARE(Line(editor, 1), QStringLiteral("."));
}

void FindWindowTest::replaceAndReplaceAllAreOneUndoEach()
{
    SetText(editor, "x = 1; x = 2;\nx = 3;\n", At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->FindWhat->setText(QStringLiteral("x = (\\d)"));
    // $1 puts in the digit the group caught and \n becomes a line break, so "x = 1" turns into "y
    // = 1" with what followed it moved to a new line.
    find->ReplaceWith->setText(QStringLiteral("y = $1\\n"));
    find->RegularExpression->setChecked(true);
    QTest::mouseClick(find->ReplaceButton, Qt::LeftButton); // selects the first match
    QCOMPARE(Line(editor, 1), QStringLiteral("x = 1; x = 2;"));
    QTest::mouseClick(find->ReplaceButton, Qt::LeftButton); // replaces it, selects the next
    QCOMPARE(Line(editor, 1), QStringLiteral("y = 1"));
    QCOMPARE(Line(editor, 2), QStringLiteral("; x = 2;"));
    QCOMPARE(editor->State().anchor, At(2, 3));
    QTest::mouseClick(find->ReplaceAllButton, Qt::LeftButton);
    // Two are left, x = 2 and x = 3. The one replaced before now reads y = 1 and does not match
    // again.
    QCOMPARE(find->Status->text(), QStringLiteral("2 replaced"));
    QCOMPARE(QString::fromLatin1(WholeText(editor->State())), QStringLiteral("y = 1\r\n; y = 2\r\n;\r\ny = 3\r\n;\r\n"));
    // The first Undo takes back both replacements of Replace All together, the second the single
    // Replace. The first click on Replace only selected a match, so it leaves no step of its own,
    // and two Undos reach the loaded text.
    editor->Undo();
    QCOMPARE(QString::fromLatin1(WholeText(editor->State())), QStringLiteral("y = 1\r\n; x = 2;\r\nx = 3;\r\n"));
    editor->Undo();
    QCOMPARE(QString::fromLatin1(WholeText(editor->State())), QStringLiteral("x = 1; x = 2;\r\nx = 3;\r\n"));
}

void FindWindowTest::aBadPatternShowsItsError()
{
    SetText(editor, "a(b\n", At(1, 1));
    find->open();
    find->FindWhat->setText(QStringLiteral("a("));
    find->RegularExpression->setChecked(true);
    // As plain text "a(" would be found at column 1. As a regular expression its group is not
    // closed, so the search must report the error and select nothing.
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QVERIFY2(find->Status->text().startsWith(QStringLiteral("Error in the regular expression: missing closing parenthesis")),
             qPrintable(find->Status->text()));
    QVERIFY(!editor->State().hasSelection());
    // Enter on a check box is the default button's: Find Next.
    find->FindWhat->setText(QStringLiteral("b"));
    find->RegularExpression->setFocus();
    QTest::keyClick(find->RegularExpression, Qt::Key_Return);
    QCOMPARE(editor->State().anchor, At(1, 3));
    QCOMPARE(editor->State().caret, At(1, 4));
    // A character outside the code page matches nothing.
    find->RegularExpression->setChecked(false);
    find->FindWhat->setText(QString(QChar(0x0416)));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(find->Status->text(), QStringLiteral("Not found"));
}

void FindWindowTest::escapeClosesAndTheEditorGetsTheKeyboard()
{
    SetText(editor, "abc\n");
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QTest::keyClick(find->FindWhat, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    // The focus returns by way of window activation, which takes some turns of the event loop, so
    // this waits instead of checking at once.
    QTRY_VERIFY(editor->hasFocus());
}

void FindWindowTest::goToLine()
{
    SetText(editor, "a\nb\nc", At(2, 1));
    GoToLineWindow* w = form->goToLineWindow();
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Go to Line"));
    QCOMPARE(w->LineNumber->text(), QStringLiteral("2"));
    // The caret's line is filled in and selected, so that what is typed next replaces it.
    QCOMPARE(w->LineNumber->selectedText(), QStringLiteral("2"));
    QTest::keyClicks(w->LineNumber, QStringLiteral("x1"));
    QTest::keyClick(w->LineNumber, Qt::Key_Return);
    QVERIFY(w->isVisible()); // not a number: nothing happens
    QCOMPARE(editor->State().caret, At(2, 1));
    // A number past the end goes to the last line, so 99 becomes 3, and the window closes as it
    // does for a line that exists.
    w->LineNumber->setText(QStringLiteral("99"));
    QTest::keyClick(w->LineNumber, Qt::Key_Return);
    QVERIFY(!w->isVisible());
    QCOMPARE(editor->State().caret, At(3, 1));
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    // Thirty digits are more than a long long can hold, which is 19 at most. Such a number must
    // still leave the caret on the last line.
    w->LineNumber->setText(QStringLiteral("123456789012345678901234567890"));
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    QCOMPARE(editor->State().caret, At(3, 1));
    // A leading minus sign is part of the number. A sign after the digits, or an empty text, gives
    // no number at all, which is kept apart from a number out of range.
    QCOMPARE(GoToLineWindow::LineNumberOf(QStringLiteral("-4")), std::optional<long long>(-4));
    QCOMPARE(GoToLineWindow::LineNumberOf(QStringLiteral("4-")), std::nullopt);
    QCOMPARE(GoToLineWindow::LineNumberOf(QStringLiteral("")), std::nullopt);
    QTest::keyClick(editor, Qt::Key_L, Qt::ControlModifier);
    w->LineNumber->setText(QStringLiteral(" 1 "));
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    QCOMPARE(editor->State().caret, At(1, 1));
}

namespace {

// Well over a million equal lines with "needle" only on the last, so that a search from the top
// has to cross the whole script to find it. Each of the equal lines holds "player" twice.
std::string BigScript()
{
    std::string bytes;
    const std::string line = "draw_sprite(spr_player, image_index, x, y); // the player\n";
    // Reserving the size first saves copying the text again and again while it grows.
    bytes.reserve(64u << 20);
    while (bytes.size() < (64u << 20)) bytes += line;
    return bytes + "needle\n";
}

} // namespace

void FindWindowTest::aLongSearchShowsProgressAndStopsOnEscape()
{
    SetText(editor, BigScript(), At(1, 1));
    find->open();
    // With no delay the progress bar shows at once, and with very short slices the search is still
    // far from done when the click returns. Both are needed for the checks right after the click
    // to be certain.
    find->setProgressDelay(0);
    find->setSliceTime(1);
    find->FindWhat->setText(QStringLiteral("needle"));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QVERIFY(find->running());
    QVERIFY(find->Progress->isVisible());
    // A scroll of the view leaves the search running; a change of the
    // script stops it.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->value() + 10);
    QVERIFY(find->running());
    // This changes the text itself, not just the caret or the view. Positions found so far may no
    // longer fit, so the search ends during Apply, before any event is handled.
    editor->Apply([](EditorState& s) { RawLines::setLine(s.doc, LineNo(2), "changed"); });
    QVERIFY(!find->running());
    QCOMPARE(find->Status->text(), QStringLiteral("Stopped: the script changed"));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QVERIFY(find->running());
    QTest::keyClick(find->FindWhat, Qt::Key_Escape);
    QVERIFY(!find->running());
    QCOMPARE(find->Status->text(), QStringLiteral("Stopped"));
    QVERIFY(find->isVisible()); // Escape stopped the search; a second one closes
    // A stopped search leaves the caret where it was before the search began.
    QCOMPARE(editor->State().caret, At(1, 1));
    // Left to run, it finds the needle.
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    // The search runs in slices between events, and this wait handles them. The whole 64 MB have
    // to be crossed, hence a longer limit than the usual one.
    QTRY_VERIFY_WITH_TIMEOUT(!find->running(), 20000);
    QCOMPARE(Line(editor, editor->State().caret.line.v), QStringLiteral("needle"));
}

void FindWindowTest::aStoppedReplaceAllChangesNothing()
{
    SetText(editor, BigScript(), At(1, 1));
    find->open();
    find->setProgressDelay(0);
    find->setSliceTime(1);
    find->FindWhat->setText(QStringLiteral("player"));
    find->ReplaceWith->setText(QStringLiteral("hero"));
    QTest::mouseClick(find->ReplaceAllButton, Qt::LeftButton);
    QVERIFY(find->running());
    // Close stops the run and hides the window with one click, whereas Escape needs a first press
    // to stop and a second to close.
    QTest::mouseClick(find->CloseButton, Qt::LeftButton);
    QVERIFY(!find->running());
    QVERIFY(!find->isVisible());
    QCOMPARE(Line(editor, 1), QStringLiteral("draw_sprite(spr_player, image_index, x, y); // the player"));
    QVERIFY(editor->State().doc.undoList().empty());
}

void FindWindowTest::theHelpListsTheKeys()
{
    const QString help = HelpWindow::HelpText();
    // The key's name is also the message of a failed check, so the report tells which one is
    // missing.
    for (const char* key : {"Ctrl+H", "F3", "Shift+F3", "Ctrl+L"})
        QVERIFY2(help.contains(QStringLiteral("<b>%1</b>").arg(QLatin1String(key))), key);
    // The help text is HTML, so its quotation marks are looked for in their escaped form.
    QVERIFY(help.contains(QStringLiteral("&quot;Find and Replace&quot;")));
    QVERIFY(help.contains(QStringLiteral("&quot;Go to Line&quot;")));
}

// Neither window is needed for the first frame: a main window never shown
// has neither, one shown gets both right after its first paint, and Ctrl+H
// or Ctrl+L before that makes the window it opens.
void FindWindowTest::theWindowsComeAfterTheFirstFrame()
{
    // These forms are separate from the one init made. findChild looks only below the form it is
    // called on, so the windows of the others do not disturb the checks.
    Form1 hidden;
    // Gives queued work a chance to run, so that a window made by a posted event would be noticed
    // too.
    QCoreApplication::processEvents();
    QVERIFY(!hidden.findChild<FindWindow*>());
    QVERIFY(!hidden.findChild<GoToLineWindow*>());

    Form1 early;
    QTest::keyClick(early.SynEdit1, Qt::Key_H, Qt::ControlModifier);
    auto* opened = early.findChild<FindWindow*>();
    QVERIFY(opened && opened->isVisible());
    // findWindow must hand out the window the key has made, not make a second one.
    QCOMPARE(opened, early.findWindow());
    opened->hide();
    // Each key makes only its own window: Ctrl+H has not brought "Go to Line" into being.
    QVERIFY(!early.findChild<GoToLineWindow*>());
    QTest::keyClick(early.SynEdit1, Qt::Key_L, Qt::ControlModifier);
    auto* goTo = early.findChild<GoToLineWindow*>();
    QVERIFY(goTo && goTo->isVisible());
    goTo->hide();

    Form1 shown;
    shown.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    // The windows are made after the first paint, which can be later than the moment the form is
    // exposed, so this waits for both.
    QTRY_VERIFY(shown.findChild<FindWindow*>() && shown.findChild<GoToLineWindow*>());
    QVERIFY(!shown.findChild<FindWindow*>()->isVisible());
    QVERIFY(!shown.findChild<GoToLineWindow*>()->isVisible());
}

// Enter in "Find what:" or "Replace with:" is one Find Next: the box's own
// handling of the key and the window's must not both run it.
void FindWindowTest::oneEnterIsOneFindNextInEachBox()
{
    SetText(editor, "var abc = 1;\nabc_def = abc + 2;\n", At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->FindWhat->setText(QStringLiteral("abc"));
    // The keys go where the keyboard sends them (the box's list, which hands
    // them to its line edit), and to the line edit itself.
    QTest::keyClick(find->FindWhatList, Qt::Key_Return);
    QCOMPARE(editor->State().anchor, At(1, 5));
    QCOMPARE(editor->State().caret, At(1, 8));
    // The Enter key of the number pad has a key code of its own and must do the same as Return.
    QTest::keyClick(find->FindWhat, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(editor->State().anchor, At(2, 1));
    find->ReplaceWith->setFocus();
    QTest::keyClick(find->ReplaceWithList, Qt::Key_Return);
    QCOMPARE(editor->State().anchor, At(2, 11));
    QTest::keyClick(find->ReplaceWith, Qt::Key_Return);
    QCOMPARE(editor->State().anchor, At(1, 5)); // round the end
    QCOMPARE(Line(editor, 1), QStringLiteral("var abc = 1;")); // Enter replaces nothing
}

// Alt+N and Alt+P put the focus in their box with its text selected, also
// when the focus is there already.
void FindWindowTest::accessLettersSelectTheTextOfTheBoxWithTheFocus()
{
    SetText(editor, "abc\n");
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    // Access letters work only in the active window, and activation comes through the window
    // system, so it has to be waited for before the Alt keys are sent.
    find->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), find);
    find->ReplaceWith->setText(QStringLiteral("xyz"));
    QCOMPARE(find->FindWhat->text(), QStringLiteral("abc"));
    QCOMPARE(QApplication::focusWidget(), find->FindWhatList); // the list, for its line edit
    // The opening had selected the text. With the selection gone and the cursor put after the
    // first letter, only Alt+N can have selected all of it again.
    find->FindWhat->deselect();
    find->FindWhat->setCursorPosition(1);
    QTest::keyClick(find->FindWhatList, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), find->FindWhatList);
    QCOMPARE(find->FindWhat->selectedText(), QStringLiteral("abc"));
    QTest::keyClick(find->FindWhatList, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), find->ReplaceWithList);
    QCOMPARE(find->ReplaceWith->selectedText(), QStringLiteral("xyz"));
    find->ReplaceWith->deselect();
    QTest::keyClick(find->ReplaceWithList, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(find->ReplaceWith->selectedText(), QStringLiteral("xyz"));
}

void FindWindowTest::theStatusLineIsClearedWhenTheWindowOpensAgain()
{
    SetText(editor, "abc\n");
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->FindWhat->setText(QStringLiteral("zz"));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QCOMPARE(find->Status->text(), QStringLiteral("Not found"));
    // No search is running any more, so this one Escape closes the window.
    QTest::keyClick(find->FindWhat, Qt::Key_Escape);
    QVERIFY(!find->isVisible());
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    QCOMPARE(find->Status->text(), QString());
}

// A pattern that backtracks past its bound on a line stops the search
// there, the line named, and the window answers keys meanwhile.
void FindWindowTest::aCostlyPatternStopsWithItsLineNamed()
{
    std::string bytes;
    for (int i = 0; i < 10'000; ++i) bytes += "hp = hp - 1;\n// the player loses one life when an enemy touches it.\n";
    SetText(editor, bytes, At(1, 1));
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    find->RegularExpression->setChecked(true);
    find->FindWhat->setText(QStringLiteral("(\\w+\\s?)+$"));
    // The count meets the costly line by itself, before any button is clicked, and reports it in
    // its own label; Find Next reports in Status.
    QTRY_COMPARE(find->Count->text(), QStringLiteral("the pattern was too costly on line 2"));
    QTest::mouseClick(find->FindNextButton, Qt::LeftButton);
    QTRY_VERIFY(!find->running());
    QCOMPARE(find->Status->text(), QStringLiteral("Stopped: the pattern was too costly on line 2"));
    QCOMPARE(editor->State().caret, At(1, 1));
    QTest::mouseClick(find->ReplaceAllButton, Qt::LeftButton);
    QTRY_VERIFY(!find->running());
    // Replace All adds that nothing was replaced. The empty undo list below confirms it.
    QCOMPARE(find->Status->text(), QStringLiteral("Stopped: the pattern was too costly on line 2; nothing was replaced"));
    QVERIFY(editor->State().doc.undoList().empty());
}

void FindWindowTest::theHelpListsWhatTheWindowOffers()
{
    const QString help = HelpWindow::HelpText();
    // The texts are searched for as they stand in the HTML, which is why the quotation marks in
    // the first one are written as entities.
    for (const char* row : {"Typing in &quot;Find what:&quot;", "Alt+S (In selection)", "Alt+Down in either box",
                            "Status line", "A costly pattern", "Enter in either box"})
        QVERIFY2(help.contains(QStringLiteral("<b>%1</b>").arg(QLatin1String(row))), row);
    QVERIFY(help.contains(QStringLiteral("more than 10,000")));
    // The help writes the letter N where the status line shows the number of the line.
    QVERIFY(help.contains(QStringLiteral("the pattern was too costly on line N")));
}

int main(int argc, char** argv)
{
    // The application object has to exist before any widget is made and outlive them all. It is an
    // Application, not a plain QApplication, which is why main is written out here. qExec returns
    // the number of failed tests, so the exit code is 0 only if all passed.
    Application app(argc, argv);
    FindWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "find_window_test.moc"

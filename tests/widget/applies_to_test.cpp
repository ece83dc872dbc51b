// The "Applies to" bar in the main window: OK wraps the script for the
// chosen instances, the keys that reach OK (and those that must not), and
// the undo history the wrap leaves, and the object name box holding one line
// of the script's code page, so that the header is what the box shows.
#include "app/application.h"
#include "app/command_line.h"
#include "app/unit1.h"
#include "widgets/script_editor.h"
#include "pos_at.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace scrivelle;

namespace scrivelle {
// Positions in failure messages.
inline char* toString(const Pos& p)
{
    // QTest::toString returns a heap-allocated string that QCOMPARE frees after printing it, so
    // this must not return a pointer into a local buffer.
    return QTest::toString(QStringLiteral("(line %1, col %2)").arg(p.line.v).arg(p.col.v));
}
} // namespace scrivelle

// Qt Test runs each private slot as a test, except init and cleanup, which it calls around every
// one of them. Each test therefore gets its own window and its own script file holding "abc".
class AppliesToTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void okWrapsForTheChoice();
    void keysThatReachOk();
    void twoInsertionsAndNoGroupBreak();
    void oneUndoTakesTheTypingWithTheWrap();
    void nameBoxHoldsOneScriptLine();

private:
    // Decodes the script as UTF-8, which suits the ASCII texts compared through it.
    // nameBoxHoldsOneScriptLine expects a lone byte 0x80, which is not valid UTF-8, so it compares
    // WholeText() directly.
    QString text() const { return QString::fromStdString(form_->SynEdit1->WholeText()); }
    // Events posted by the action are run before returning, so that the caller's checks see their
    // effects.
    void choose(const char* item)
    {
        form_->menuItem(item)->trigger();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    // Owns the bytes argv_[1] points to, so it has to live as long as that pointer is in use.
    QByteArray arg1_;
    char prog_[16] = "scrivelle";
    char* argv_[2] = {};
    // Declared last, so it is destroyed before the arguments and the folder it was started with.
    std::unique_ptr<Form1> form_;
};

void AppliesToTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    const QString script = dir_->filePath(QStringLiteral("s.gml"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    arg1_ = script.toLocal8Bit();
    argv_[0] = prog_;
    argv_[1] = arg1_.data();
    // Comes before the form is made: twoInsertionsAndNoGroupBreak loads nothing itself and relies
    // on the form having opened this file.
    SetProcessArguments(2, argv_);

    form_ = std::make_unique<Form1>();
    form_->FormCreate();
    form_->showCentred();
    // A widget has the focus only while its window is active, so the hasFocus() checks depend on
    // this and on the wait below.
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void AppliesToTest::cleanup() { form_.reset(); }

void AppliesToTest::okWrapsForTheChoice()
{
    struct Case {
        // A pointer to member, so the table names a button without needing a form; f.*c.choice
        // picks it from the current one.
        QRadioButton* Form1::*choice;
        const char* name;
        Qt::MouseButton button;
        const char* text;
        int caretCol;
    };
    // The caret starts at column 2, after the "a", and moves right by the length of the header.
    // "with(self) {" has 12 characters, so it ends at column 14, still after the "a". An empty
    // name is accepted and gives "with()".
    const Case cases[] = {
        {&Form1::RadioButton3, "box text unused", Qt::LeftButton, "with(self) {abc}", 2 + 12},
        {&Form1::RadioButton1, "", Qt::LeftButton, "with(other) {abc}", 2 + 13},
        {&Form1::RadioButton2, "obj_wall", Qt::LeftButton, "with(obj_wall) {abc}", 2 + 16},
        {&Form1::RadioButton2, "", Qt::LeftButton, "with() {abc}", 2 + 8},
        {&Form1::RadioButton3, "", Qt::RightButton, "abc", 2}, // only the left button clicks
    };
    Form1& f = *form_;
    for (const Case& c : cases) {
        // All rows share one window, so the wrap of the row before is undone by loading the file
        // again.
        f.SynEdit1->LoadScriptFile(arg1_.toStdString());
        f.SynEdit1->SelectionStart(CharIndex(1));
        QTest::mouseClick(f.*c.choice, Qt::LeftButton, {}, QPoint(8, 8)); // Edit1 covers its middle
        QVERIFY((f.*c.choice)->isChecked());
        f.Edit1->setText(QLatin1String(c.name));
        QTest::mouseClick(f.BitBtn1, c.button);
        QCOMPARE(text(), QLatin1String(c.text));
        QCOMPARE(f.SynEdit1->State().caret, At(1, c.caretCol));
        QVERIFY(!f.SynEdit1->State().hasSelection());
        if (c.button == Qt::LeftButton) QVERIFY(f.SynEdit1->hasFocus());
        // The bar keeps the choice and the name.
        QVERIFY((f.*c.choice)->isChecked());
        QCOMPARE(f.Edit1->text(), QLatin1String(c.name));
    }
}

void AppliesToTest::keysThatReachOk()
{
    Form1& f = *form_;
    struct Case {
        QWidget* control;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool wraps;
    };
    // No radio button is clicked here, so the wrap uses the bar's starting choice, self. Enter on
    // the keypad always carries KeypadModifier and still counts as plain; Shift, Control or Alt
    // stops the key from reaching OK. Space works only on the button itself.
    const Case cases[] = {
        {f.Edit1, Qt::Key_Return, Qt::NoModifier, true},
        {f.Edit1, Qt::Key_Enter, Qt::KeypadModifier, true},
        {f.Edit1, Qt::Key_Return, Qt::ShiftModifier, false},
        {f.Edit1, Qt::Key_Return, Qt::ControlModifier, false},
        {f.Edit1, Qt::Key_Return, Qt::AltModifier, false},
        {f.Edit1, Qt::Key_Space, Qt::NoModifier, false},
        {f.Edit1, Qt::Key_Escape, Qt::NoModifier, false},
        {f.BitBtn1, Qt::Key_Return, Qt::NoModifier, true},
        {f.BitBtn1, Qt::Key_Space, Qt::NoModifier, true},
        {f.BitBtn1, Qt::Key_Return, Qt::ShiftModifier, false},
        {f.BitBtn1, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, false},
        {f.BitBtn1, Qt::Key_Escape, Qt::NoModifier, false},
        {f.RadioButton3, Qt::Key_Return, Qt::NoModifier, true},
        {f.RadioButton3, Qt::Key_Return, Qt::ControlModifier, false},
        {f.RadioButton3, Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        f.SynEdit1->LoadScriptFile(arg1_.toStdString());
        QWidget* w = c.control;
        // A wrap hands the focus to the editor, so it has to be moved back for every row.
        w->setFocus();
        QVERIFY(w->hasFocus());
        QTest::keyClick(w, c.key, c.modifiers);
        QCOMPARE(text(), c.wraps ? QStringLiteral("with(self) {abc}") : QStringLiteral("abc"));
    }

    // Enter in the editor breaks the line and nothing more.
    f.SynEdit1->LoadScriptFile(arg1_.toStdString());
    f.SynEdit1->setFocus();
    // The caret is at the start after a load, so the break goes before the "a" and leaves an empty
    // first line.
    QTest::keyClick(f.SynEdit1, Qt::Key_Return);
    QCOMPARE(text(), QStringLiteral("\r\nabc"));

    // With the bar hidden, Tab from the editor comes back to the editor.
    choose("ShowAppliestobar1");
    QTest::keyClick(f.SynEdit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.SynEdit1);
}

void AppliesToTest::twoInsertionsAndNoGroupBreak()
{
    Form1& f = *form_;
    // A reference to the live state, so the checks after the click see the new records without
    // fetching it again.
    const EditorState& s = f.SynEdit1->State();
    QVERIFY(s.doc.undoList().empty()); // the load emptied it
    QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    QCOMPARE(s.doc.undoList().size(), std::size_t(2));
    const UndoRecord& header = s.doc.undoList().at(0);
    const UndoRecord& brace = s.doc.undoList().at(1);
    QCOMPARE(int(header.kind), int(UndoKind::Insert));
    QCOMPARE(int(brace.kind), int(UndoKind::Insert));
    // Records are in the order they were made. The 12 characters of "with(self) {" fill columns 1
    // to 12, so the insertion ends at 13; "abc" then fills 13 to 15 and the brace goes in at 16.
    QCOMPARE(std::get<TextInserted>(header.change).start, At(1, 1));
    QCOMPARE(std::get<TextInserted>(header.change).end, At(1, 13));
    QCOMPARE(std::get<TextInserted>(brace.change).start, At(1, 16));
    QVERIFY(header.group != brace.group);
}

void AppliesToTest::oneUndoTakesTheTypingWithTheWrap()
{
    struct Case {
        bool arrowBetween;
        const char* afterUndo;
        Pos caret;
    };
    // Without arrow keys one Undo removes the wrap and the typed "xyz" together. With them it
    // stops at "xyzabc". In both rows the caret lands at column 1, not at column 4 where it stood
    // before the wrap.
    const Case cases[] = {
        {false, "abc", At(1, 1)},
        {true, "xyzabc", At(1, 1)},
    };
    Form1& f = *form_;
    for (const Case& c : cases) {
        f.SynEdit1->LoadScriptFile(arg1_.toStdString());
        f.SynEdit1->setFocus();
        QTest::keyClicks(f.SynEdit1, QStringLiteral("xyz"));
        if (c.arrowBetween) {
            // Left then Right returns the caret to the same place, so the rows differ only in the
            // caret having moved between typing and wrap.
            QTest::keyClick(f.SynEdit1, Qt::Key_Left);
            QTest::keyClick(f.SynEdit1, Qt::Key_Right);
        }
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        QCOMPARE(text(), QStringLiteral("with(self) {xyzabc}"));
        choose("Undo1");
        QCOMPARE(text(), QLatin1String(c.afterUndo));
        QCOMPARE(f.SynEdit1->State().caret, c.caret);
        // One Redo must bring back everything the Undo took, in the first row the typing too.
        choose("Redo1");
        QCOMPARE(text(), QStringLiteral("with(self) {xyzabc}"));
    }
}

void AppliesToTest::nameBoxHoldsOneScriptLine()
{
    struct Case {
        QString before; // in the box, the caret after its first character
        QString put;    // pasted, or typed when `typed`
        bool typed;
        QString shown;
        const char* header;
    };
    // Text is cut at the first CR, LF or NUL: "X\r\nY" pasted into "ab" after the "a" gives "aXb".
    // A character the code page lacks becomes "?", one for the whole surrogate pair of U+1F600,
    // while the euro sign is kept as byte 0x80. The NUL row passes its length, since fromUtf16
    // would otherwise stop at the NUL.
    const Case cases[] = {
        {"", "p\r\nq", false, "p", "with(p) {"},
        {"", "p\nq\nr", false, "p", "with(p) {"},
        {"", QString::fromUtf16(u"p\0q", 3), false, "p", "with(p) {"},
        {"ab", "X\r\nY", false, "aXb", "with(aXb) {"},
        {"", "\r\nq", false, "", "with() {"},
        {"", QString::fromUtf16(u"\u0142\u20ac\U0001F600"), false, "?\u20ac?", "with(?\x80?) {"},
        {"", QString::fromUtf16(u"o\u0142"), true, "o?", "with(o?) {"},
    };
    Form1& f = *form_;
    // Chosen once for all rows, as the bar keeps its choice after a wrap.
    QTest::mouseClick(f.RadioButton2, Qt::LeftButton, {}, QPoint(8, 8));
    for (const Case& c : cases) {
        f.SynEdit1->LoadScriptFile(arg1_.toStdString());
        f.SynEdit1->SelectionStart(CharIndex(1));
        f.Edit1->setText(c.before);
        f.Edit1->setFocus();
        // setText leaves the cursor at the end, so it is moved to make the paste land inside the
        // old text.
        f.Edit1->setCursorPosition(c.before.isEmpty() ? 0 : 1);
        if (c.typed) {
            for (const QChar ch : c.put) { // keys whose text is outside Latin-1 too
                // The key code is 0 because the line edit inserts the event's text. One event per
                // QChar is enough while the typed rows hold no surrogate pairs.
                QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(f.Edit1, &key);
            }
        } else {
            QGuiApplication::clipboard()->setText(c.put);
            QTest::keyClick(f.Edit1, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(f.Edit1->text(), c.shown);
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        const std::string header = c.header;
        QCOMPARE(f.SynEdit1->WholeText(), header + "abc}");
        // For "with(aXb) {", 11 characters long, this is column 13.
        QCOMPARE(f.SynEdit1->State().caret, At(1, 2 + int(header.size()))); // back after the "a"
    }
}

int main(int argc, char** argv)
{
    // Written out instead of QTEST_MAIN so that the program's own Application is used. It has to
    // exist before init makes the first widget.
    Application app(argc, argv);
    AppliesToTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "applies_to_test.moc"

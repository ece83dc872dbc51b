// The program's own command keys in the editor (Ctrl+H, F3, Shift+F3, Ctrl+L
// and F9), pressed while a completion popup is open and while one is about
// to open: each ends the opening or closes the popup without completing,
// types nothing, and then does its own work.
#include "app/unit1.h"
#include "core/commands.h"
#include "widgets/completion_popups.h"
#include "widgets/script_editor.h"
#include "windows/find_window.h"
#include "windows/go_to_line_window.h"

#include <QTest>

#include <functional>
#include <memory>

#ifndef Q_MOC_RUN
#include "widgets/syntax_marks.h"
#include "pos_at.h"
#endif

using namespace scrivelle;

class CommandKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachKeyEndsThePopupsThenDoesItsWork();

private:
    std::unique_ptr<Form1> form;
};

void CommandKeysTest::init()
{
    form = std::make_unique<Form1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // The delay's end opens a popup whether the offscreen platform calls the
    // program active or not.
    form->completion_->setApplicationActiveQuery([] { return true; });
}

void CommandKeysTest::cleanup()
{
    form->findWindow()->hide();
    form->goToLineWindow()->hide();
    form.reset();
}

void CommandKeysTest::eachKeyEndsThePopupsThenDoesItsWork()
{
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Whether the key's own work was done.
        std::function<bool(Form1&)> done;
    };
    // The script's one error stands just after the "1" (1:7); the caret and
    // the "." that starts or opens a popup are in the comment below it, so
    // that they leave the error where it is.
    const Pos error = At(1, 7);
    const auto findShown = [](Form1& f) { return f.findWindow()->isVisible(); };
    const Key keys[] = {
        {"Ctrl+H", Qt::Key_H, Qt::ControlModifier, findShown},
        // With nothing to find, F3 and Shift+F3 open the window.
        {"F3", Qt::Key_F3, Qt::NoModifier, findShown},
        {"Shift+F3", Qt::Key_F3, Qt::ShiftModifier, findShown},
        {"Ctrl+L", Qt::Key_L, Qt::ControlModifier, [](Form1& f) { return f.goToLineWindow()->isVisible(); }},
        {"F9", Qt::Key_F9, Qt::NoModifier, [&](Form1& f) { return f.SynEdit1->State().caret == error; }},
    };
    ScriptEditor* editor = form->SynEdit1;
    CompletionPopups* popups = form->completion_;
    for (const Key& k : keys) {
        for (const bool open : {false, true}) {
            const QByteArray row = QByteArray(k.name) + (open ? " with a popup open" : " with an opening pending");
            form->findWindow()->hide();
            form->goToLineWindow()->hide();
            form->activateWindow();
            editor->setFocus();
            editor->Apply([](EditorState& s) {
                s.doc.load({}, LineBreakStyle::CrLf);
                s.caret = s.anchor = At(1, 1);
                ReplaceSelection(s, "x = (1\r\n// ");
            });
            // "." starts a popup's delay (no start-up adjustment without a
            // load); Ctrl+F then opens the functions popup.
            QTest::keyClick(editor, Qt::Key_Period);
            QVERIFY2(popups->machine().pending(Popup::SynCompletionProposal2), row);
            if (open) {
                QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
                QVERIFY2(popups->machine().openPopup() == Popup::SynCompletionProposal1, row);
            }
            QTest::keyClick(editor, k.key, k.modifiers);
            QVERIFY2(!popups->machine().openPopup(), row);
            for (const Popup p : kPopups) QVERIFY2(!popups->machine().pending(p), row);
            QVERIFY2(!popups->timerRunning(), row);
            QVERIFY2(k.done(*form), row);
            QCOMPARE(QString::fromStdString(WholeText(editor->State())), QStringLiteral("x = (1\r\n// ."));
        }
    }
}

QTEST_MAIN(CommandKeysTest)
#include "command_keys_test.moc"

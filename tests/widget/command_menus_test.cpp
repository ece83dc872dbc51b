// The four popup menus of the main window: their items as shown, where each
// button opens its menu (also after its band was dragged elsewhere), that a
// chosen item runs its handler once the menu has closed, and each item
// reaching its command: the editor operations, the file commands through the
// real dialogs (their failures in the failure box), "Save and exit", "Exit",
// "About" and "Help contents".
#include "file_bytes.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/control_bar.h"
#include "app/first_frame_fills.h"
#include "app/unit1.h"
#include "widgets/script_editor.h"
#include "windows/help_window.h"
#include "windows/unit2.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace scrivelle;
using scrivelle::test::Read;
using scrivelle::test::Write;

namespace {

QString Text(const ScriptEditor& e) { return QString::fromStdString(e.WholeText()); }

// Types `name` into the next file dialog that opens and accepts it; notes
// the name that the dialog offered.
void AnswerFileDialog(const QString& name, QString* offered)
{
    QTimer::singleShot(0, [=] {
        QPointer<QFileDialog> d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) {
            AnswerFileDialog(name, offered);
            return;
        }
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        *offered = edit ? edit->text() : QStringLiteral("<no name field>");
        if (edit) edit->setText(name);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
    });
}

// Answers the next message box with `button`, noting its text.
void AnswerBox(QMessageBox::StandardButton button, QString* text, std::function<void()> then = {})
{
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerBox(button, text, then);
            return;
        }
        *text = box->text();
        box->button(button)->click();
        if (then) QTimer::singleShot(0, then);
    });
}

// Runs the message loop until the program leaves it; gives up, returning
// -1, should nothing end it.
int RunLoop()
{
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    giveUp.start(10000);
    return QCoreApplication::exec();
}

} // namespace

class CommandMenusTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void itemsAsShown();
    void menusOpenAtTheirPlace();
    void accessLetterChoosesAnItem();
    void chosenItemRunsAfterTheMenuClosed();
    void editItemsActOnTheEditorWhereverTheFocusIs();
    void editKeysAreNotTheMenus();
    void fileItemsThroughTheDialogs();
    void fileFailureGoesToTheFailureBox();
    void saveAndExitWritesTheScript();
    void exitLeavesWithoutWriting();
    void closeWithoutScriptPathSavesAsExportDoes();
    void aboutAndHelp();
    void menuPicturesAfterTheFirstFrame();

private:
    void choose(const char* item);
    QString path(const char* name) const { return dir_->filePath(QLatin1String(name)); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString script_;
    QByteArray arg1_;
    char prog_[16] = "scrivelle";
    char* argv_[2] = {};
    std::unique_ptr<Form1> form_;
};

void CommandMenusTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    script_ = path("script.gml");
    Write(script_, "abc");
    arg1_ = script_.toLocal8Bit();
    argv_[0] = prog_;
    argv_[1] = arg1_.data();
    SetProcessArguments(2, argv_);

    form_ = std::make_unique<Form1>();
    form_->FormCreate();
    for (QFileDialog* d : {form_->fileDialogs().SaveDialog1.data(), form_->fileDialogs().OpenDialog1.data()}) {
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setDirectory(dir_->path());
    }
    form_->showCentred();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void CommandMenusTest::cleanup()
{
    form_.reset(); // destroyed without a close: nothing more is written
}

void CommandMenusTest::choose(const char* item)
{
    QAction* a = form_->menuItem(item);
    QVERIFY2(a, item);
    a->trigger();
    QCoreApplication::processEvents();
}

void CommandMenusTest::itemsAsShown()
{
    struct Item {
        const char* name;
        const char* text; // as Qt shows it: access letter after "&", shortcut text after a tab
        bool icon;
    };
    struct Menu {
        QMenu* menu;
        std::vector<Item> items;
    };
    // The glyphs come right after the first frame.
    QTRY_VERIFY(!form_->menuItem("Savetofile1")->icon().isNull());
    const Form1& f = *form_;
    const Menu menus[] = {
        {f.PopupMenu2,
         {{"New1", "&Save and exit", true},
          {"N2", "", false},
          {"ImportGML1", "&Import GML", true},
          {"N1", "", false},
          {"Savetofile1", "S&ave to file...", true},
          {"Exporttofile1", "&Export to GML...", true},
          {"N3", "", false},
          {"Exit1", "E&xit", true}}},
        {f.PopupMenu3,
         {{"Undo1", "&Undo\tCtrl+Z", true},
          {"Redo1", "&Redo\tCtrl+Y", true},
          {"N4", "", false},
          {"Cut1", "&Cut\tCtrl+X", true},
          {"Copy1", "C&opy\tCtrl+C", true},
          {"Paste1", "&Paste\tCtrl+V", true}}},
        {f.PopupMenu4,
         {{"ShowAppliestobar1", "&Show \"Applies to\" bar", false}, {"ShowStatusbar1", "S&how status bar", false}}},
        {f.PopupMenu1, {{"Helpcontents1", "&Help contents", true}, {"About1", "&About", false}}},
    };
    for (const Menu& m : menus) {
        const QList<QAction*> actions = m.menu->actions();
        QCOMPARE(actions.size(), qsizetype(m.items.size()));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const Item& want = m.items[std::size_t(i)];
            QAction* a = actions[i];
            QCOMPARE(a->objectName(), QLatin1String(want.name));
            QCOMPARE(a->isSeparator(), *want.text == '\0');
            QCOMPARE(a->text(), QString::fromLatin1(want.text));
            QCOMPARE(!a->icon().isNull(), want.icon);
            QVERIFY2(a->shortcut().isEmpty(), want.name); // bound to no key
            const bool view = m.menu == f.PopupMenu4;
            QCOMPARE(a->isCheckable(), view);
            QCOMPARE(a->isChecked(), view);
        }
    }
}

void CommandMenusTest::menusOpenAtTheirPlace()
{
    Form1& f = *form_;
    f.move(100, 50);
    QTRY_COMPARE(f.frameGeometry().topLeft(), QPoint(100, 50));
    struct Case {
        QToolButton* button;
        QMenu* menu;
        QPoint at;
    };
    const Case cases[] = {
        {f.SpeedButton1, f.PopupMenu2, {120, 102}},
        {f.SpeedButton2, f.PopupMenu3, {168, 102}},
        {f.SpeedButton5, f.PopupMenu4, {216, 102}},
        {f.SpeedButton6, f.PopupMenu1, {416, 102}},
    };
    const auto openEach = [&] {
        for (const Case& c : cases) {
            QTest::mouseClick(c.button, Qt::LeftButton);
            QTRY_COMPARE(QApplication::activePopupWidget(), c.menu);
            QCOMPARE(c.menu->geometry().topLeft(), c.at);
            c.menu->hide();
        }
    };
    openEach();

    // The command band dragged down a row and to the right: the menus open
    // where they did.
    ControlBar* bar = f.ControlBar1;
    const QPoint grip = bar->gripRect(f.Panel1).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(150, 26));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(150, 26));
    QCOMPARE(f.Panel1->pos(), QPoint(161, 28));
    openEach();
}

void CommandMenusTest::accessLetterChoosesAnItem()
{
    Form1& f = *form_;
    QTest::mouseClick(f.SpeedButton5, Qt::LeftButton);
    QTRY_COMPARE(QApplication::activePopupWidget(), f.PopupMenu4);
    QTest::keyClick(f.PopupMenu4, Qt::Key_H); // the h of "Show status bar"
    QTRY_VERIFY(!f.StatusBar1->isVisible());
    QVERIFY(!f.PopupMenu4->isVisible());
    QVERIFY(f.Panel2->isVisible());
}

void CommandMenusTest::chosenItemRunsAfterTheMenuClosed()
{
    Form1& f = *form_;
    f.SynEdit1->ExecuteCommand(Command::ecSelectAll);
    bool menuShowing = true;
    int changes = 0;
    connect(f.SynEdit1, &ScriptEditor::Changed, this, [&] {
        menuShowing = f.PopupMenu3->isVisible();
        ++changes;
    });

    // Chosen with the left button, then with the right one.
    struct Case {
        const char* item;
        Qt::MouseButton button;
        const char* text;
    };
    const Case cases[] = {{"Cut1", Qt::LeftButton, ""}, {"Paste1", Qt::RightButton, "abc"}};
    for (const Case& c : cases) {
        changes = 0;
        QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
        QTRY_COMPARE(QApplication::activePopupWidget(), f.PopupMenu3);
        const QPoint at = f.PopupMenu3->actionGeometry(f.menuItem(c.item)).center();
        QTest::mouseMove(f.PopupMenu3, at);
        QTest::mouseClick(f.PopupMenu3, c.button, {}, at);
        QTRY_COMPARE(Text(*f.SynEdit1), QLatin1String(c.text));
        QVERIFY(changes > 0);
        QVERIFY(!menuShowing);
    }
}

void CommandMenusTest::editItemsActOnTheEditorWhereverTheFocusIs()
{
    Form1& f = *form_;
    f.SynEdit1->ExecuteCommand(Command::ecSelectAll);
    f.Edit1->setText(QStringLiteral("name"));
    f.Edit1->selectAll();
    f.Edit1->setFocus();
    QVERIFY(f.Edit1->hasFocus());

    struct Step {
        const char* item;
        const char* text;
        const char* clipboard;
    };
    const Step steps[] = {
        {"Copy1", "abc", "abc"}, {"Cut1", "", "abc"},    {"Undo1", "abc", "abc"},
        {"Redo1", "", "abc"},    {"Paste1", "abc", "abc"}, {"Paste1", "abcabc", "abc"},
    };
    QGuiApplication::clipboard()->clear();
    for (const Step& s : steps) {
        choose(s.item);
        QCOMPARE(Text(*f.SynEdit1), QLatin1String(s.text));
        QCOMPARE(QGuiApplication::clipboard()->text(), QLatin1String(s.clipboard));
    }
    // The edit box kept the focus and its text.
    QVERIFY(f.Edit1->hasFocus());
    QCOMPARE(f.Edit1->text(), QStringLiteral("name"));
}

void CommandMenusTest::editKeysAreNotTheMenus()
{
    Form1& f = *form_;
    // In the edit box, Ctrl+Z is the box's own undo.
    f.Edit1->setFocus();
    QTest::keyClicks(f.Edit1, QStringLiteral("xy"));
    QTest::keyClick(f.Edit1, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.Edit1->text() != QStringLiteral("xy"));
    QCOMPARE(Text(*f.SynEdit1), QStringLiteral("abc"));

    // In the editor, Ctrl+Y deletes the line instead of redoing.
    f.SynEdit1->setFocus();
    QTest::keyClick(f.SynEdit1, Qt::Key_End);
    QTest::keyClick(f.SynEdit1, Qt::Key_D);
    QTest::keyClick(f.SynEdit1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Text(*f.SynEdit1), QStringLiteral("abc"));
    QTest::keyClick(f.SynEdit1, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Text(*f.SynEdit1), QString());
}

void CommandMenusTest::fileItemsThroughTheDialogs()
{
    Form1& f = *form_;
    QString offered;

    AnswerFileDialog(QStringLiteral("notes"), &offered);
    choose("Savetofile1");
    QTRY_COMPARE(Read(path("notes.txt")), QByteArray("abc"));
    QCOMPARE(offered, QString());

    // The save dialog offers the name last chosen, and the extension goes on
    // whatever the name ends in.
    AnswerFileDialog(QStringLiteral("out.gml"), &offered);
    choose("Exporttofile1");
    QTRY_COMPARE(Read(path("out.gml.gml")), QByteArray("abc"));
    QCOMPARE(offered, QStringLiteral("notes"));

    Write(path("other.gml"), "imported\r\ntext");
    AnswerFileDialog(QStringLiteral("other.gml"), &offered);
    choose("ImportGML1");
    QTRY_COMPARE(Text(*f.SynEdit1), QStringLiteral("imported\r\ntext"));

    // The script path is still the command line's.
    QVERIFY(f.close());
    QCOMPARE(Read(script_), QByteArray("imported\r\ntext"));
    QCOMPARE(Read(path("other.gml")), QByteArray("imported\r\ntext"));
}

void CommandMenusTest::fileFailureGoesToTheFailureBox()
{
    QVERIFY(QDir().mkdir(path("taken.txt"))); // a folder where the file would go
    QString offered, message;
    AnswerFileDialog(QStringLiteral("taken"), &offered);
    AnswerBox(QMessageBox::Ok, &message);
    choose("Savetofile1");
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path("taken.txt"))),
             qPrintable(message));
    QVERIFY(form_->isVisible());
    QCOMPARE(Text(*form_->SynEdit1), QStringLiteral("abc"));

    // Importing a file that is not there keeps the text.
    message.clear();
    AnswerFileDialog(QStringLiteral("missing.gml"), &offered);
    AnswerBox(QMessageBox::Ok, &message);
    choose("ImportGML1");
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY2(message.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path("missing.gml"))),
             qPrintable(message));
    QCOMPARE(Text(*form_->SynEdit1), QStringLiteral("abc"));
}

void CommandMenusTest::saveAndExitWritesTheScript()
{
    Form1& f = *form_;
    f.SynEdit1->ReplaceSelection("x");
    choose("New1");
    QVERIFY(!f.isVisible());
    QCOMPARE(Read(script_), QByteArray("xabc"));

    // When the script cannot be written, the window stays.
    f.showCentred();
    QVERIFY(QFile::remove(script_));
    QVERIFY(QDir().mkdir(script_));
    // Another program put it there: the close asks first.
    QString question, message;
    AnswerBox(QMessageBox::Yes, &question, [&] { AnswerBox(QMessageBox::Ok, &message); });
    choose("New1");
    QTRY_VERIFY(!message.isEmpty());
    QVERIFY(question.contains(QStringLiteral("was changed by another program")));
    QVERIFY(message.startsWith(QStringLiteral("Cannot create file")));
    QVERIFY(f.isVisible());
}

void CommandMenusTest::exitLeavesWithoutWriting()
{
    Form1& f = *form_;
    Write(script_, "changed on disk");

    // The text as loaded: the program leaves at once, writing nothing.
    QTimer::singleShot(0, f.menuItem("Exit1"), &QAction::trigger);
    QCOMPARE(RunLoop(), 0);
    QCOMPARE(Read(script_), QByteArray("changed on disk"));

    // A changed text: the question first; No stays, Yes leaves.
    f.SynEdit1->ReplaceSelection("x");
    QString question;
    AnswerBox(QMessageBox::No, &question, [] { QCoreApplication::exit(7); });
    QTimer::singleShot(0, f.menuItem("Exit1"), &QAction::trigger);
    QCOMPARE(RunLoop(), 7);
    QCOMPARE(question, QStringLiteral("Leave without writing your changes back?"));

    question.clear();
    AnswerBox(QMessageBox::Yes, &question);
    QTimer::singleShot(0, f.menuItem("Exit1"), &QAction::trigger);
    QCOMPARE(RunLoop(), 0);
    QVERIFY(!question.isEmpty());
    QCOMPARE(Read(script_), QByteArray("changed on disk"));
}

void CommandMenusTest::closeWithoutScriptPathSavesAsExportDoes()
{
    form_.reset();
    SetProcessArguments(1, argv_);
    Form1 f;
    QFileDialog* d = f.fileDialogs().SaveDialog1;
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setDirectory(dir_->path());
    f.showCentred();
    f.SynEdit1->ReplaceSelection("text");

    // The dialog of "Export to GML...", which appends ".gml" always and
    // offers the name next time.
    QString question, offered;
    AnswerBox(QMessageBox::Yes, &question);
    AnswerFileDialog(QStringLiteral("kept.gml"), &offered);
    QVERIFY(f.close());
    QCOMPARE(question, QStringLiteral("Save the script before closing?"));
    QCOMPARE(Read(path("kept.gml.gml")), QByteArray("text"));
    QCOMPARE(QFileInfo(d->selectedFiles().value(0)).fileName(), QStringLiteral("kept.gml"));
}

void CommandMenusTest::aboutAndHelp()
{
    Form2 about;
    form_->setAboutWindow(&about);
    choose("About1");
    QVERIFY(about.isVisible());
    QVERIFY(form_->isVisible());

    QVERIFY(!form_->helpWindow()->isVisible());
    choose("Helpcontents1");
    QVERIFY(form_->helpWindow()->isVisible());
    form_->helpWindow()->hide();
}

// What the first frame does not need waits for it: a window never shown has
// no menu glyphs, a window shown gets them right after its first paint, and
// a menu opened before that has them when it opens.
void CommandMenusTest::menuPicturesAfterTheFirstFrame()
{
    Form1 hidden;
    QVERIFY(hidden.menuItem("Savetofile1")->icon().isNull());
    QCoreApplication::processEvents();
    QVERIFY(hidden.menuItem("Savetofile1")->icon().isNull());

    Form1 opened;
    opened.SpeedButton1->click();
    QVERIFY(!opened.menuItem("Savetofile1")->icon().isNull());
    opened.PopupMenu2->hide();

    // The start keeps the thread pool to one thread until the first frame.
    NarrowFillThreads();
    QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), 1);
    Form1 shown;
    Form2 about;
    shown.setAboutWindow(&about);
    QVERIFY(about.Image1->pixmap().isNull());
    shown.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QTRY_VERIFY(!shown.menuItem("Savetofile1")->icon().isNull());
    QVERIFY(!shown.menuItem("Helpcontents1")->icon().isNull());
    QVERIFY(!about.Image1->pixmap().isNull());
    QCOMPARE(QThreadPool::globalInstance()->maxThreadCount(), QThread::idealThreadCount());
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    CommandMenusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "command_menus_test.moc"

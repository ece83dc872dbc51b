// The File menu's file commands with dialogs that answer as told, and once
// with Qt's own dialogs, plus the rule of "Exit".
// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "file_bytes.h"
#include "commands/qt/exit_command.h"
#include "commands/qt/file_commands.h"
#include "commands/file_filter.h"
#include "core/commands.h"
#include "core/failure.h"
#include "widgets/script_editor.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <new>
#include <utility>

using namespace scrivelle;
using scrivelle::test::Read;
using scrivelle::test::Write;

namespace {

// Dialogs that note what they were shown and answer from a queue; an
// empty answer cancels.
class ScriptedDialogs : public FileDialogs {
public:
    struct Shown {
        bool save;
        QString filter;
        QString offered;
    };
    std::deque<QString> answers;
    std::vector<Shown> shown;

    std::optional<QString> chooseSaveName(const QString& filter, const QString& offered) override
    {
        return answer(true, filter, offered);
    }
    std::optional<QString> chooseOpenName(const QString& filter, const QString& offered) override
    {
        return answer(false, filter, offered);
    }

private:
    std::optional<QString> answer(bool save, const QString& filter, const QString& offered)
    {
        shown.push_back({save, filter, offered});
        QString a = answers.empty() ? QString() : answers.front();
        if (!answers.empty()) answers.pop_front();
        if (a.isEmpty()) return std::nullopt;
        return a;
    }
};

EditorState TwoLines()
{
    // As loaded from a file with LF breaks.
    LineBuffer lines;
    lines.insert(LineNo(1), "a = 1;");
    lines.insert(LineNo(2), "b = 2;");
    EditorState s;
    s.doc.load(std::move(lines), LineBreakStyle::Lf);
    return s;
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void filterConversion();
    void saveCommandsAppendTheirExtensionAlways();
    void importLoadsThePathAsChosen();
    void namesAreRememberedPerDialog();
    void cancelLeavesEverythingAsItWas();
    void failuresReachTheCaller();
    void importOutOfMemoryReadsLikeAnyLoadFailure();
    void qtSaveDialogReplacesWithoutAsking();
    void qtOpenDialogTakesAMissingFile();
    void exitAsksOnlyWhenTheTextChanged();

private:
    std::unique_ptr<QTemporaryDir> dir_; // a fresh folder for every test
    QString path(const char* name) const { return dir_->filePath(QString::fromLatin1(name)); }
};

void FileCommandsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void FileCommandsTest::filterConversion()
{
    struct Case {
        const char* filter;
        const char* qt;
    };
    const Case cases[] = {
        {"Text files (*.txt)|*.txt", "Text files (*.txt) (*.txt)"},
        {"Script files|*.gml", "Script files (*.gml)"},
        {"Scripts|*.gml;*.txt|All|*.*", "Scripts (*.gml *.txt);;All (*.*)"},
        {"Everything", "Everything (*)"},
    };
    for (const Case& c : cases) QCOMPARE(QString::fromStdString(QtNameFilter(c.filter)), QString::fromLatin1(c.qt));

    // What Qt's dialog makes of the converted filters: the description as
    // given in its type box.
    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setOption(QFileDialog::HideNameFilterDetails);
    d.setNameFilter(QString::fromStdString(QtNameFilter(kTextFileFilter)));
    auto* types = d.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QCOMPARE(types->itemText(0), QStringLiteral("Text files (*.txt)"));
    d.setNameFilter(QString::fromStdString(QtNameFilter(kScriptFileFilter)));
    QCOMPARE(types->itemText(0), QStringLiteral("Script files"));
}

void FileCommandsTest::saveCommandsAppendTheirExtensionAlways()
{
    ScriptEditor editor;
    editor.Apply([](EditorState& s) { s = TwoLines(); });
    ScriptedDialogs dialogs;
    FileCommands commands(editor, dialogs);
    Write(path("notes.txt"), "old");

    dialogs.answers = {path("notes.txt"), path("notes"), path("script.gml"), path("plain")};
    commands.Savetofile1Click();
    commands.Savetofile1Click();
    commands.Exporttofile1Click();
    commands.Exporttofile1Click();

    QCOMPARE(Read(path("notes.txt.txt")), QByteArray("a = 1;\nb = 2;"));
    QCOMPARE(Read(path("notes.txt")), QByteArray("a = 1;\nb = 2;")); // replaced without a question
    QCOMPARE(Read(path("script.gml.gml")), QByteArray("a = 1;\nb = 2;"));
    QCOMPARE(Read(path("plain.gml")), QByteArray("a = 1;\nb = 2;"));

    QCOMPARE(dialogs.shown.size(), size_t(4));
    for (std::size_t i = 0; i < 4; ++i) QVERIFY(dialogs.shown[i].save);
    QCOMPARE(dialogs.shown[0].filter, QStringLiteral("Text files (*.txt) (*.txt)"));
    QCOMPARE(dialogs.shown[2].filter, QStringLiteral("Script files (*.gml)"));
}

void FileCommandsTest::importLoadsThePathAsChosen()
{
    ScriptEditor editor;
    editor.Apply([](EditorState& s) { s = TwoLines(); });
    const EditorState& s = editor.State();
    ScriptedDialogs dialogs;
    FileCommands commands(editor, dialogs);
    Write(path("other.txt"), "x\r\ny");

    dialogs.answers = {path("other.txt")};
    commands.ImportGML1Click();

    QCOMPARE(dialogs.shown.at(0).save, false);
    QCOMPARE(dialogs.shown.at(0).filter, QStringLiteral("Script files (*.gml)"));
    QCOMPARE(QString::fromStdString(WholeText(s)), QStringLiteral("x\r\ny"));
    QVERIFY(s.doc.undoList().empty());
}

void FileCommandsTest::namesAreRememberedPerDialog()
{
    ScriptEditor editor;
    editor.Apply([](EditorState& s) { s = TwoLines(); });
    ScriptedDialogs dialogs;
    FileCommands commands(editor, dialogs);
    Write(path("in.gml"), "z");

    dialogs.answers = {path("exported"), path("saved"), path("in.gml"), path("again")};
    commands.Exporttofile1Click();
    commands.Savetofile1Click();
    commands.ImportGML1Click();
    commands.Exporttofile1Click();

    // The save dialog is shared and offers the name without the extension
    // appended; the open dialog keeps its own.
    QCOMPARE(dialogs.shown.at(0).offered, QString());
    QCOMPARE(dialogs.shown.at(1).offered, path("exported"));
    QCOMPARE(dialogs.shown.at(2).offered, QString());
    QCOMPARE(dialogs.shown.at(3).offered, path("saved"));
    QCOMPARE(Read(path("saved.txt")), QByteArray("a = 1;\nb = 2;"));
    QCOMPARE(commands.openDialogName(), path("in.gml"));
    QCOMPARE(commands.saveDialogName(), path("again"));
}

void FileCommandsTest::cancelLeavesEverythingAsItWas()
{
    ScriptEditor editor;
    editor.Apply([](EditorState& s) { s = TwoLines(); });
    const EditorState& s = editor.State();
    ScriptedDialogs dialogs;
    FileCommands commands(editor, dialogs);
    Write(path("in.gml"), "z");

    dialogs.answers = {path("first"), path("in.gml"), QString(), QString(), QString()};
    commands.Savetofile1Click();
    commands.ImportGML1Click();
    commands.Exporttofile1Click(); // cancelled
    commands.Savetofile1Click();   // cancelled
    commands.ImportGML1Click();    // cancelled

    QCOMPARE(QString::fromStdString(WholeText(s)), QStringLiteral("z"));
    QCOMPARE(commands.saveDialogName(), path("first"));
    QCOMPARE(commands.openDialogName(), path("in.gml"));
    QCOMPARE(dialogs.shown.at(3).offered, path("first"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), (QStringList{"first.txt", "in.gml"}));
}

void FileCommandsTest::failuresReachTheCaller()
{
    ScriptEditor editor;
    editor.Apply([](EditorState& s) { s = TwoLines(); });
    const EditorState& s = editor.State();
    ScriptedDialogs dialogs;
    FileCommands commands(editor, dialogs);

    dialogs.answers = {path("no/such/folder/x"), path("missing.gml")};
    try {
        commands.Savetofile1Click();
        QFAIL("the write did not fail");
    } catch (const Failure& f) {
        QVERIFY(QString::fromStdString(f.what()).startsWith(
            QStringLiteral("Cannot create file \"%1\". ").arg(path("no/such/folder/x.txt"))));
    }
    try {
        commands.ImportGML1Click();
        QFAIL("the load did not fail");
    } catch (const Failure& f) {
        QVERIFY(QString::fromStdString(f.what()).startsWith(
            QStringLiteral("Cannot open file \"%1\". ").arg(path("missing.gml"))));
    }
    QCOMPARE(QString::fromStdString(WholeText(s)), QStringLiteral("a = 1;\r\nb = 2;"));
    // The names chosen are remembered all the same.
    QCOMPARE(commands.saveDialogName(), path("no/such/folder/x"));
}

// Memory that runs out once the file is read, while the editor takes in the
// text, fails the import as memory that runs out during the read does.
void FileCommandsTest::importOutOfMemoryReadsLikeAnyLoadFailure()
{
    ScriptEditor editor;
    ScriptedDialogs dialogs;
    FileCommands commands(editor, dialogs);
    Write(path("in.gml"), "x");
    bool fail = true;
    QObject::connect(&editor, &ScriptEditor::Changed, &editor, [&fail] {
        if (std::exchange(fail, false)) throw std::bad_alloc();
    });

    dialogs.answers = {path("in.gml")};
    try {
        commands.ImportGML1Click();
        QFAIL("the import did not fail");
    } catch (const std::exception& e) {
        QCOMPARE(QString::fromStdString(e.what()),
                 QStringLiteral("Cannot open file \"%1\". Cannot allocate memory").arg(path("in.gml")));
    }
    QVERIFY(!fail);
}

namespace {

// Answers the next modal file dialog by typing `name` into its name field,
// noting what the field offered. Notes a question box that comes up after.
// Its timers belong to `scope`, which the caller ends once the dialog has
// returned: a timer still pending then must neither write into a finished
// test nor close the next dialog.
void AnswerDialog(QObject* scope, const QString& name, QString* offered, bool* asked)
{
    QTimer::singleShot(0, scope, [=] {
        QPointer<QFileDialog> d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) {
            AnswerDialog(scope, name, offered, asked);
            return;
        }
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        *offered = edit ? edit->text() : QStringLiteral("<no name field>");
        if (edit) edit->setText(name);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        // Should a question about replacing the file come up, note it and
        // close it; a dialog that refused the name is cancelled. Either way
        // the test ends.
        QTimer::singleShot(200, scope, [=] {
            QWidget* top = QApplication::activeModalWidget();
            if (top && top != d) {
                *asked = true;
                top->close();
            }
            if (d && d->isVisible()) QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
        });
    });
}

} // namespace

void FileCommandsTest::qtSaveDialogReplacesWithoutAsking()
{
    QtFileDialogs dialogs(nullptr);
    // Made when first needed, then the same dialog every time.
    QVERIFY(!dialogs.SaveDialog1.made());
    QVERIFY(!dialogs.OpenDialog1.made());
    QFileDialog* made = dialogs.SaveDialog1;
    QVERIFY(dialogs.SaveDialog1.made());
    QVERIFY(!dialogs.OpenDialog1.made());
    QCOMPARE(dialogs.SaveDialog1.data(), made);
    QCOMPARE(made->objectName(), QStringLiteral("SaveDialog1"));
    QCOMPARE(made->acceptMode(), QFileDialog::AcceptSave);
    dialogs.SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    dialogs.SaveDialog1->setDirectory(dir_->path());
    Write(path("taken.txt"), "old");

    QString offered;
    bool asked = false;
    std::optional<QString> chosen;
    {
        QObject scope;
        AnswerDialog(&scope, QStringLiteral("taken.txt"), &offered, &asked);
        chosen = dialogs.chooseSaveName(QStringLiteral("Text files (*.txt) (*.txt)"), QString());
    }
    QCOMPARE(chosen, std::optional<QString>(path("taken.txt")));
    QVERIFY(!asked);
    QCOMPARE(offered, QString());

    // Offered again the next time, and nothing is added to a typed name.
    std::optional<QString> second;
    {
        QObject scope;
        AnswerDialog(&scope, QStringLiteral("bare"), &offered, &asked);
        second = dialogs.chooseSaveName(QStringLiteral("Script files (*.gml)"), path("taken.txt"));
    }
    QCOMPARE(offered, QStringLiteral("taken.txt"));
    QCOMPARE(second, std::optional<QString>(path("bare")));
}

void FileCommandsTest::qtOpenDialogTakesAMissingFile()
{
    QtFileDialogs dialogs(nullptr);
    dialogs.OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    dialogs.OpenDialog1->setDirectory(dir_->path());

    QString offered;
    bool asked = false;
    std::optional<QString> chosen;
    {
        QObject scope;
        AnswerDialog(&scope, QStringLiteral("not_there"), &offered, &asked);
        chosen = dialogs.chooseOpenName(QStringLiteral("Script files (*.gml)"), QString());
    }
    QCOMPARE(chosen, std::optional<QString>(path("not_there")));
    QVERIFY(!asked);
}

void FileCommandsTest::exitAsksOnlyWhenTheTextChanged()
{
    int asked = 0;
    auto answer = [&](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };
    QVERIFY(MayLeaveWithoutWriting(true, answer(false)));
    QCOMPARE(asked, 0);
    QVERIFY(!MayLeaveWithoutWriting(false, answer(false)));
    QVERIFY(MayLeaveWithoutWriting(false, answer(true)));
    QCOMPARE(asked, 2);
}

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"

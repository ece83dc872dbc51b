// The script as the host knows it: started by the Windows launcher, the
// program names the script, and the files beside it, by their Windows paths
// in its messages: the failure box, the question of a close over a changed
// script and the box that says the host no longer waits. Other paths stay.
#include "app/command_line.h"
#include "app/failure_box.h"
#include "app/host_path.h"
#include "app/host_watch.h"
#include "app/unit1.h"
#include "widgets/script_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace scrivelle;

namespace {

// Answers the next modal box with `button` once it shows, keeping its text.
void AnswerNextBox(QString* text, QMessageBox::StandardButton button)
{
    // Call this before the code that opens the box: a modal box blocks its caller, and the timer
    // then fires from the box's own event loop. The timer has no parent and lives until it has
    // answered one box, so `text` must stay valid until then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        *text = box->text();
        box->button(button)->click();
        // Deletion is deferred because this lambda runs from the timer's own signal; deleting the
        // timer here would destroy the sender and the running lambda.
        timer->deleteLater();
    });
    timer->start(20);
}

} // namespace

class HostPathTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function. The host path outlives a test, so without this
    // reset one test's mapping would change the messages of the next.
    void cleanup() { SetHostScriptPath({}, {}); }
    void namesTheScriptAndWhatIsBesideItAsTheHostDoes();
    void isTakenFromTheEnvironmentOnce();
    void theBoxesNameTheWindowsPath();
};

void HostPathTest::namesTheScriptAndWhatIsBesideItAsTheHostDoes()
{
    QTemporaryDir dir;
    const std::string real = dir.filePath(QStringLiteral("drive_c/gm")).toStdString();
    std::filesystem::create_directories(real);
    // The link "c:" gives the script two spellings, one through the link and one through drive_c.
    // The cases below use both, and each must come out as the Windows path.
    std::filesystem::create_directory_symlink(dir.filePath(QStringLiteral("drive_c")).toStdString(),
                                              dir.filePath(QStringLiteral("c:")).toStdString());
    {
        QFile f(QString::fromStdString(real + "/x.gml"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const std::string given = dir.filePath(QStringLiteral("c:/gm/x.gml")).toStdString();
    SetHostScriptPath(given, "C:\\gm\\x.gml");

    // Each pair is a message and the text expected for it. Only a path between two quotes is
    // replaced, and only for the script or a file directly in its folder: the folder itself, a
    // file in "sub" and a path with no closing quote stay.
    const std::pair<std::string, std::string> cases[] = {
        {"Cannot create file \"" + given + "\". Permission denied",
         "Cannot create file \"C:\\gm\\x.gml\". Permission denied"},
        {"The script \"" + real + "/x.gml\" was not written. The text is in \"" + real + "/x.gml.unsaved-7-AbCdEf\".",
         "The script \"C:\\gm\\x.gml\" was not written. The text is in \"C:\\gm\\x.gml.unsaved-7-AbCdEf\"."},
        // Neither the script nor beside it: as it was.
        {"\"/home/u/.local/state/scrivelle/x.gml.unsaved-7-AbCdEf\"",
         "\"/home/u/.local/state/scrivelle/x.gml.unsaved-7-AbCdEf\""},
        {"\"" + real + "/sub/x.gml\" and \"" + real + "\"", "\"" + real + "/sub/x.gml\" and \"" + real + "\""},
        {"no quotes " + real + "/x.gml", "no quotes " + real + "/x.gml"},
        {"an open \"" + real + "/x.gml", "an open \"" + real + "/x.gml"},
    };
    for (const auto& [message, shown] : cases) QCOMPARE(InHostTerms(message), shown);

    // An empty host path turns the replacement off, even with a script path given.
    SetHostScriptPath(given, {});
    QCOMPARE(InHostTerms(cases[0].first), cases[0].first);
}

void HostPathTest::isTakenFromTheEnvironmentOnce()
{
    ::setenv("SCRIVELLE_LAUNCHER_SCRIPT", "C:\\gm\\y.gml", 1);
    TakeHostScriptPath("/tmp/gm/y.gml");
    QVERIFY(!std::getenv("SCRIVELLE_LAUNCHER_SCRIPT")); // nothing started from here inherits it
    QCOMPARE(InHostTerms("\"/tmp/gm/y.gml\""), std::string("\"C:\\gm\\y.gml\""));
    // Started otherwise: messages stay as they are.
    SetHostScriptPath({}, {});
    // The first call removed the variable, so this one finds nothing to take and the cleared
    // mapping stays empty.
    TakeHostScriptPath("/tmp/gm/y.gml");
    QCOMPARE(InHostTerms("\"/tmp/gm/y.gml\""), std::string("\"/tmp/gm/y.gml\""));
}

void HostPathTest::theBoxesNameTheWindowsPath()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("x.gml"));
    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("loaded");
    }
    // argv points into arg1 and prog, so both are locals that last to the end of the test.
    QByteArray arg1 = script.toLocal8Bit();
    char prog[] = "scrivelle";
    char* argv[] = {prog, arg1.data(), nullptr};
    SetProcessArguments(2, argv);
    SetHostScriptPath(arg1.toStdString(), "C:\\gm\\x.gml");

    QString text;
    AnswerNextBox(&text, QMessageBox::Ok);
    ShowFailureBox("Cannot create file \"" + arg1.toStdString() + "\". Access denied");
    // The box ends the message with a full stop that the text passed in lacks.
    QCOMPARE(text, QStringLiteral("Cannot create file \"C:\\gm\\x.gml\". Access denied."));

    Form1 form;
    form.FormCreate();
    form.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    {
        // This overwrites the file after the form has loaded it, with 17 bytes in place of 6. The
        // inner scope closes the file, so the new content is written out before the form is
        // closed.
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("theirs and longer");
    }
    AnswerNextBox(&text, QMessageBox::No);
    form.close();
    QCOMPARE(text, QStringLiteral("The script \"C:\\gm\\x.gml\" was changed by another program since it was "
                                  "opened. Write over it?"));

    // This call returns while its box is still open, so the box is looked up by object name and
    // needs no timer to answer it.
    HostWatch::ShowHostGoneBox(&form);
    auto* gone = form.findChild<QMessageBox*>(QStringLiteral("HostGoneBox"));
    QVERIFY(gone);
    QVERIFY2(gone->text().contains(QStringLiteral("\"C:\\gm\\x.gml\"")), qPrintable(gone->text()));
    QVERIFY2(!gone->text().contains(dir.path()), qPrintable(gone->text()));
    gone->close();
}

QTEST_MAIN(HostPathTest)
#include "host_path_test.moc"

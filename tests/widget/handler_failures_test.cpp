// The main window's handlers show their own failures: the close, "Save and
// exit" and the file commands, run under a bare QApplication whose message
// loop has no top-level handler. Each failure appears in the failure box
// while its handler runs, and the window goes on.
#include "file_bytes.h"
#include "app/command_line.h"
#include "app/unit1.h"
#include "widgets/script_editor.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace scrivelle;
using scrivelle::test::Write;

namespace {

// Answers every modal window that shows: a file dialog with `name`, a
// message box with its OK button (noting its text).
class Answerer {
public:
    Answerer(QString name, QStringList& boxes) : name_(std::move(name)), boxes_(boxes)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }

private:
    void answer()
    {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            // The question of a close over a changed script is answered
            // yes, so that the write is tried; only failures are counted.
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click();
                return;
            }
            boxes_ << box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto* d = qobject_cast<QFileDialog*>(top); d && d->isVisible()) {
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(name_);
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        }
    }

    QString name_;
    QStringList& boxes_;
    QTimer timer_;
};

} // namespace

class HandlerFailuresTest : public QObject {
    Q_OBJECT
private slots:
    void eachHandlerShowsItsFailure();
};

void HandlerFailuresTest::eachHandlerShowsItsFailure()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("s.gml"));
    Write(script, "abc");
    QByteArray arg1 = script.toLocal8Bit();
    char prog[] = "scrivelle";
    char* argv[] = {prog, arg1.data(), nullptr};
    SetProcessArguments(2, argv);

    Form1 form;
    form.FormCreate();
    for (QFileDialog* d : {form.fileDialogs().SaveDialog1.data(), form.fileDialogs().OpenDialog1.data()}) {
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setDirectory(dir.path());
    }
    form.showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The script's place and the files the dialogs are given are folders,
    // or missing: every write and the load fail.
    QVERIFY(QFile::remove(script));
    QVERIFY(QDir().mkdir(script));
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("taken.txt"))));
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("taken.gml"))));

    struct Case {
        const char* what;
        QString dialogName;
        std::function<void()> run;
        const char* message;
    };
    const auto item = [&form](const char* name) {
        return [&form, name] {
            form.menuItem(name)->trigger();
            QCoreApplication::processEvents(); // the item's handler runs queued
        };
    };
    const Case cases[] = {
        {"the close box", {}, [&form] { QVERIFY(!form.close()); }, "Cannot create file"},
        {"Save and exit", {}, item("New1"), "Cannot create file"},
        {"Save to file...", QStringLiteral("taken"), item("Savetofile1"), "Cannot create file"},
        {"Export to GML...", QStringLiteral("taken"), item("Exporttofile1"), "Cannot create file"},
        {"Import GML", QStringLiteral("missing.gml"), item("ImportGML1"), "Cannot open file"},
    };
    for (const Case& c : cases) {
        QStringList boxes;
        {
            const Answerer answerer(c.dialogName, boxes);
            c.run();
        }
        QVERIFY2(boxes.size() == 1, c.what);
        QVERIFY2(boxes.first().startsWith(QLatin1String(c.message)), qPrintable(boxes.first()));
        QVERIFY2(form.isVisible(), c.what);
        QCOMPARE(QString::fromStdString(form.SynEdit1->WholeText()), QStringLiteral("abc"));
    }
    QVERIFY(QDir().rmdir(script));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // no top-level handler
    app.setQuitOnLastWindowClosed(false);
    HandlerFailuresTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "handler_failures_test.moc"

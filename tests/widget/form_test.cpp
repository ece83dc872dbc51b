// The edit cycle of the main window: the load at start, the write at every
// close, a failed write that keeps the window open, and closing without a
// script path. Runs under the program's own application object, whose
// top-level handler shows failures in the failure box.
#include "editor_fixture.h"

#include "app/application.h"
#include "app/command_line.h"
#include "app/unit1.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

using namespace scrivelle;
using namespace scrivelle::test;

class FormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startUpLoadsTheScript();
    void closeWritesTheTextBack();
    void failedCloseKeepsTheWindowOpen();
    void failedLoadLeavesTheEditorEmpty();
    void closeWithoutScriptPath();

private:
    void setArguments(const QString& scriptPath);
    QByteArray readFile() const;

    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    QByteArray arg1_;
    char prog_[16] = "scrivelle";
    char* argv_[3] = {};
};

namespace {

// What a modal box showed, and the button that answered it.
struct BoxSeen {
    bool shown = false;
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Answers the next message box with `button` once it is showing.
void AnswerNextBox(BoxSeen& seen, QMessageBox::StandardButton button)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->stop();
        timer->deleteLater();
        seen = {true, box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
        box->button(button)->click();
    });
    timer->start();
}

// Answers the boxes as they come, one button each, in order.
void AnswerBoxes(std::vector<std::pair<BoxSeen*, QMessageBox::StandardButton>> answers)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto last = std::make_shared<QPointer<QMessageBox>>();
    auto left = std::make_shared<decltype(answers)>(std::move(answers));
    QObject::connect(timer, &QTimer::timeout, [timer, last, left] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == last->data()) return;
        *last = box;
        auto [seen, button] = left->front();
        left->erase(left->begin());
        *seen = {true, box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())};
        if (left->empty()) {
            timer->stop();
            timer->deleteLater();
        }
        box->button(button)->click();
    });
    timer->start();
}

} // namespace

void FormTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    path_ = dir_->filePath(QStringLiteral("a b.gml"));
    QFile f(path_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x = 1;\ny = 2;\n");
}

void FormTest::setArguments(const QString& scriptPath)
{
    arg1_ = scriptPath.toLocal8Bit();
    argv_[0] = prog_;
    argv_[1] = arg1_.data();
    SetProcessArguments(scriptPath.isNull() ? 1 : 2, argv_);
}

QByteArray FormTest::readFile() const
{
    QFile f(path_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void FormTest::startUpLoadsTheScript()
{
    setArguments(path_);
    Form1 form;
    form.FormCreate();
    QCOMPARE(QString::fromStdString(form.SynEdit1->WholeText()), QStringLiteral("x = 1;\r\ny = 2;\r\n"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Scrivelle v 1.2"));
    QCOMPARE(form.SynEdit1->objectName(), QStringLiteral("SynEdit1"));

    form.showCentred();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(form.SynEdit1->hasFocus());
    QCOMPARE(form.StatusBar1->height(), 19);
    QCOMPARE(form.SynEdit1->geometry().bottom() + 1, form.StatusBar1->geometry().top());
    QCOMPARE(form.frameGeometry().size(), QSize(696, 480)); // no frame on this platform
}

void FormTest::closeWritesTheTextBack()
{
    setArguments(path_);
    Form1 form;
    form.FormCreate();
    form.showCentred();
    form.SynEdit1->ReplaceSelection("// top\n");
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(readFile(), QByteArray("// top\nx = 1;\ny = 2;\n")); // the file's own line breaks
}

void FormTest::failedCloseKeepsTheWindowOpen()
{
    setArguments(path_);
    Form1 form;
    form.FormCreate();
    form.showCentred();
    form.SynEdit1->ReplaceSelection("z");

    // The script's place is taken by a folder: the write cannot create it.
    QVERIFY(QFile::remove(path_));
    QVERIFY(QDir().mkdir(path_));
    // Another program put it there: the close asks before it writes.
    BoxSeen question, seen;
    AnswerBoxes({{&question, QMessageBox::Yes}, {&seen, QMessageBox::Ok}});
    QVERIFY(!form.close());
    QVERIFY(question.shown);
    QCOMPARE(question.caption, QStringLiteral("widget-form_test"));
    QCOMPARE(question.text,
             QStringLiteral("The script \"%1\" was changed by another program since it was opened. Write over it?")
                 .arg(path_));
    QCOMPARE(question.buttons, 2);
    QVERIFY(seen.shown);
    QCOMPARE(seen.caption, QStringLiteral("widget-form_test"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    QVERIFY2(seen.text.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path_)), qPrintable(seen.text));
    QVERIFY(seen.text.endsWith(QLatin1Char('.')) && !seen.text.endsWith(QStringLiteral("..")));
    QVERIFY(form.isVisible());
    QCOMPARE(QString::fromStdString(form.SynEdit1->WholeText()), QStringLiteral("zx = 1;\r\ny = 2;\r\n"));

    // The next close tries again; the script is still not the loaded one.
    QVERIFY(QDir().rmdir(path_));
    AnswerBoxes({{&question, QMessageBox::Yes}});
    QVERIFY(form.close());
    QCOMPARE(readFile(), QByteArray("zx = 1;\ny = 2;\n"));
}

void FormTest::failedLoadLeavesTheEditorEmpty()
{
    const QString missing = dir_->filePath(QStringLiteral("missing.gml"));
    setArguments(missing);
    Form1 form;
    try {
        form.FormCreate();
        QFAIL("the load did not fail");
    } catch (const Failure& f) {
        QCOMPARE(QString(f.what()), QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
    }
    QCOMPARE(form.SynEdit1->State().lines().count(), 0);

    // The first close creates the file with what was typed.
    form.showCentred();
    form.SynEdit1->ReplaceSelection("new");
    QVERIFY(form.close());
    QFile f(missing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
}

void FormTest::closeWithoutScriptPath()
{
    setArguments(QString());
    {
        Form1 form; // empty: closes without a question
        form.showCentred();
        QVERIFY(form.close());
    }
    Form1 form;
    form.showCentred();
    form.SynEdit1->ReplaceSelection("text");

    BoxSeen seen;
    AnswerNextBox(seen, QMessageBox::Cancel);
    QVERIFY(!form.close());
    QVERIFY(seen.shown);
    QCOMPARE(seen.text, QStringLiteral("Save the script before closing?"));
    QCOMPARE(seen.buttons, 3);
    QVERIFY(form.isVisible());

    AnswerNextBox(seen, QMessageBox::No);
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    FormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_test.moc"

// A peer of the editor for the start-up benchmark: Qt's own text editor
// showing the file, in a window of the editor's size.
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPlainTextEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    QPlainTextEdit edit;
    edit.setFont(QFont(QStringLiteral("Courier New"), 10));
    edit.setPlainText(QString::fromLatin1(file.readAll()));
    edit.resize(688, 446);
    edit.show();
    return app.exec();
}

// A peer of the editor for the start-up benchmark: QScintilla showing the
// file, handed its bytes directly (no conversion), in a window of the
// editor's size.
#include <QApplication>
#include <QFile>

#include <Qsci/qsciscintilla.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    QByteArray bytes = file.readAll();
    QsciScintilla edit;
    edit.setMarginLineNumbers(0, true);
    edit.SendScintilla(QsciScintillaBase::SCI_SETTEXT, bytes.constData());
    edit.resize(688, 446);
    edit.show();
    return app.exec();
}

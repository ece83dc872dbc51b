// The floor of a start that draws text: the empty window of the start's
// floor (empty_window.cpp), showing one label of one character instead of
// nothing. What it takes beside the empty window is what any window pays to
// draw its first glyph: the font configuration read, one font matched and
// loaded, one glyph rendered.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("1"));
    window.resize(688, 446);
    window.show();
    return app.exec();
}

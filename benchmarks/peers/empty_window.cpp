// The floor of a start: a Qt program that shows one empty window of the
// editor's size, and nothing else. The start-up benchmark measures it as the
// editor is measured, from the start of the process to the window's first
// frame on the screen.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(688, 446);
    window.show();
    return app.exec();
}

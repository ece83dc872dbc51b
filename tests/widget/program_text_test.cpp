// The Qt-free texts of start-up and of the failure box: the script path, the
// program title and the full-stop rule; and the window state that the
// starting process's show command asks for.
#include "app/command_line.h"
#include "app/program_title.h"
#include "app/requested_window.h"

#include <QTest>

#include <string>
#include <vector>

using namespace scrivelle;

class ProgramTextTest : public QObject {
    Q_OBJECT
private slots:
    void scriptPathIsArgumentOne();
    void programTitle();
    void fullStopRule();
    void showCommandToWindowState();
};

void ProgramTextTest::scriptPathIsArgumentOne()
{
    struct Case {
        std::vector<const char*> args; // after the program's own path
        const char* script;
    };
    const Case cases[] = {
        {{"dir with blank/a.gml", "b.gml"}, "dir with blank/a.gml"},
        {{}, ""},
        {{"-style", "s.gml"}, "-style"}, // what looks like an option is the path
        {{"-reverse"}, "-reverse"},
        {{"", "s.gml"}, "s.gml"}, // an empty argument does not count
        {{"", "", "s.gml", "t.gml"}, "s.gml"},
        {{""}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> strings{"scrivelle"};
        strings.insert(strings.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // Pointers are taken only after the list of strings is complete, since growing it could
        // move the characters they point to.
        for (std::string& s : strings) argv.push_back(s.data());
        // As in main, a null pointer ends the array and is not counted in the number of arguments.
        argv.push_back(nullptr);
        SetProcessArguments(int(strings.size()), argv.data());
        QCOMPARE(QString::fromStdString(ScriptPath()), QString::fromLatin1(c.script));
    }
    SetProcessArguments(0, nullptr); // the strings are gone
}

void ProgramTextTest::programTitle()
{
    // The directory goes first, then everything from the first dot, and letters after the first
    // become small: "/opt/My.Editor.bin" gives "My.Editor.bin", then "My". The first letter stays
    // as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/games/bin/scrivelle", "scrivelle"},
        {"SCRIVELLE.EXE", "Scrivelle"},
        {"/opt/My.Editor.bin", "My"},
        {"/usr/bin/GmEdit", "Gmedit"},
        {"relative/x", "x"},
        {"/dir.with.dots/Prog", "Prog"},
    };
    for (const auto& [path, title] : cases) QCOMPARE(QString::fromStdString(ProgramTitle(path)), QString(title));
}

void ProgramTextTest::fullStopRule()
{
    // A full stop is added when the last character's code is above that of ".", 46: "/" is 47 and
    // gets one, while "," is 44 and ")" is 41. An empty message stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Stream write error", "Stream write error."},
        {"Cannot open file \"/a b\". No such file or directory", "Cannot open file \"/a b\". No such file or directory."},
        {"Error 42", "Error 42."},
        {"Ends in a quote\"", "Ends in a quote\""},
        {"Ends in a parenthesis)", "Ends in a parenthesis)"},
        {"Clipboard paste operation failed.", "Clipboard paste operation failed."},
        {"Ends in a slash/", "Ends in a slash/."}, // "/" comes after "."
        {"Ends in a comma,", "Ends in a comma,"},  // "," comes before "."
        {"", ""},
    };
    for (const auto& [message, shown] : cases) QCOMPARE(QString::fromStdString(WithFullStop(message)), QString(shown));
}

void ProgramTextTest::showCommandToWindowState()
{
    // Windows' show commands: only SW_SHOWMAXIMIZED (3) and a minimized
    // window that is not activated, SW_SHOWMINNOACTIVE (7), ask for more
    // than the normal window; SW_SHOWMINIMIZED (2), SW_MINIMIZE (6) and
    // SW_SHOWMINNOACTIVE's neighbours do not.
    const std::pair<std::optional<int>, RequestedWindow> cases[] = {
        {std::nullopt, RequestedWindow::Normal}, {0, RequestedWindow::Normal},  {1, RequestedWindow::Normal},
        {2, RequestedWindow::Normal},            {3, RequestedWindow::Maximized}, {4, RequestedWindow::Normal},
        {5, RequestedWindow::Normal},            {6, RequestedWindow::Normal},  {7, RequestedWindow::Minimized},
        {8, RequestedWindow::Normal},            {10, RequestedWindow::Normal}, {11, RequestedWindow::Normal},
    };
    for (const auto& [show, state] : cases) QCOMPARE(int(WindowForShowCommand(show)), int(state));
}

QTEST_GUILESS_MAIN(ProgramTextTest)
#include "program_text_test.moc"

// Start-up: the main window (which loads the script), then the about window,
// then the main window appears and the message loop runs until a close
// writes the script back.
#include "app/application.h"
#include "app/command_line.h"
#include "app/failure_box.h"
#include "app/session_end.h"
#include "app/unit1.h"
#include "windows/unit2.h"

int main(int argc, char** argv)
{
    scrivelle::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the close sequence ends the program
    scrivelle::SetProcessArguments(argc, argv);

    scrivelle::Form1 form1;
    try {
        form1.FormCreate();
    } catch (...) {
        scrivelle::ShowFailure(std::current_exception()); // before any window appears
    }
    scrivelle::Form2 form2;
    form1.setAboutWindow(&form2);

    scrivelle::SessionEnd sessionEnd([&form1] { return form1.close(); });
    form1.showCentred();
    return app.exec();
}

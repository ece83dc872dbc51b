// Start-up: the main window (which loads the script), then the about window,
// then the main window appears and the message loop runs until a close
// writes the script back (or the end of the session, or of the display,
// does).
#include "app/application.h"
#include "app/command_line.h"
#include "app/display_loss.h"
#include "app/failure_box.h"
#include "app/first_frame_fills.h"
#include "app/font_setup.h"
#include "app/frame_presses.h"
#include "app/host_path.h"
#include "app/host_watch.h"
#include "app/no_session_bus.h"
#include "app/no_stored_settings.h"
#include "app/requested_window.h"
#include "app/session_end.h"
#include "app/unit1.h"
#include "windows/unit2.h"

int main(int argc, char** argv)
{
    // The command line is the program's own: Qt gets only the program's
    // path, so that no argument is taken as one of its options ("-style",
    // "-reverse", "-qwindowtitle") and argument 1 stays the script path.
    static char fallbackName[] = "scrivelle";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    scrivelle::StartNoSessionBus(); // before Qt looks for one
    scrivelle::FontSetup fonts;       // while Qt starts; after the last change of the environment
    scrivelle::Application app(qtArgc, qtArgv);
    scrivelle::NarrowFillThreads(); // until the first frame is drawn
    app.setQuitOnLastWindowClosed(false); // the close sequence ends the program
    scrivelle::KeepNoSettings();
    scrivelle::SetProcessArguments(argc, argv);
    scrivelle::TakeHostScriptPath(scrivelle::ScriptPath()); // before any message names the script
    const scrivelle::RequestedWindow requested = scrivelle::TakeRequestedWindow();
    fonts.readFontList(); // while the main window starts

    scrivelle::platform::PassOnFramePresses(); // a press on the caption closes a popup
    scrivelle::Form1 form1;
    fonts.wait();
    try {
        form1.FormCreate();
    } catch (...) {
        // Before any window appears. The session may end while the box is
        // open: nothing can have been typed, so nothing is written, and the
        // program ends with status 1.
        bool ended = false;
        const scrivelle::SessionEnd endMeanwhile([&ended] {
            ended = true;
            QCoreApplication::exit(1);
            return true;
        });
        scrivelle::ShowFailure(std::current_exception());
        if (ended) return 1;
    }
    scrivelle::Form2 form2;
    form1.setAboutWindow(&form2);

    scrivelle::SessionEnd sessionEnd([&form1] { return form1.closeUnattended(); });
    // From here on the window may hold text that only it has.
    scrivelle::DisplayLoss displayLoss([&form1] { return form1.writeBackWithoutDisplay(); });
    form1.showCentred(requested);
    scrivelle::HostWatch hostWatch(&form1); // the launcher that started it may go
    return app.exec();
}

// The main window: the command bar with its two bands (the command buttons
// and the "Applies to" bar), the editor below it and an empty status bar at
// the bottom. It loads the script while it is created and writes it back
// whenever it closes.
#pragma once

#include <QMainWindow>
#include <QPointer>

// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "commands/qt/file_commands.h"
#include "commands/loaded_digest.h"
#include "core/script_on_disk.h"

#include <memory>
#include <string>
#include <string_view>
#endif

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;

namespace scrivelle {

class CompletionPopups;
class ControlBar;
class FindWindow;
class GoToLineWindow;
class Form2;
class GmlStyler;
class HelpWindow;
class ScriptEditor;
class SyntaxMarks;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up handler: loads the script (argument 1) into the editor.
    // A failure propagates to the caller, which shows it. What Exit compares
    // the text with is worked out on another thread meanwhile.
    void FormCreate();

    // Shows the window centred on the screen at its outer size of 696 by 480,
    // the editor holding the focus.
    void showCentred();

    // The about window that the Help menu's "About" shows; the window
    // does not own it.
    void setAboutWindow(Form2* about);

    // The write when the display is gone: the whole text to the script
    // path, no window, box or dialog touched, a failure told on standard
    // error. True when the script holds the text: written now, written by
    // the close already, or empty with no script path. Nothing is written
    // once Exit has left without writing. A script that another program
    // changed, or that the load could not read, is left as it is: the text,
    // when there is any to keep, goes to a copy beside it (WriteScriptCopy),
    // and the answer is false.
    bool writeBackWithoutDisplay();

    // The close when nobody can be asked (SIGTERM, SIGHUP, the session's
    // end): the close sequence, except that a script that another program
    // changed, or that the load could not read, is left as it is, the text
    // going to a copy, and the program ends with status 1. True when the
    // window closed.
    bool closeUnattended();

    // The menu item of that name ("Savetofile1"), in whichever menu it is.
    QAction* menuItem(std::string_view name) const;

    ScriptEditor* SynEdit1 = nullptr;
    GmlStyler* SynGeneralSyn1 = nullptr;
    // SynCompletionProposal1 and SynCompletionProposal2, with their windows.
    CompletionPopups* completion_ = nullptr;
    SyntaxMarks* syntaxMarks_ = nullptr; // the syntax check's marks and F9

    ControlBar* ControlBar1 = nullptr;
    QWidget* Panel1 = nullptr; // the command band
    QToolButton* SpeedButton1 = nullptr; // File
    QToolButton* SpeedButton2 = nullptr; // Edit
    QToolButton* SpeedButton5 = nullptr; // View
    QToolButton* SpeedButton3 = nullptr; // Extensions
    QToolButton* SpeedButton4 = nullptr; // Plugins
    QToolButton* SpeedButton6 = nullptr; // Help

    QFrame* Panel2 = nullptr; // the "Applies to" bar
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton3 = nullptr; // Self
    QRadioButton* RadioButton1 = nullptr; // Other
    QRadioButton* RadioButton2 = nullptr; // Object
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    QStatusBar* StatusBar1 = nullptr;

    QMenu* PopupMenu2 = nullptr; // File
    QMenu* PopupMenu3 = nullptr; // Edit
    QMenu* PopupMenu4 = nullptr; // View
    QMenu* PopupMenu1 = nullptr; // Help

    // The help window, "Find and Replace" and "Go to Line", each made when
    // first needed (right after the first frame at the latest).
    HelpWindow* helpWindow();
    FindWindow* findWindow();
    GoToLineWindow* goToLineWindow();

    // What the first frame does not need, made right after it, or when the
    // user first reaches it if that comes sooner: the help, find and go to
    // line windows, the menus' glyphs, the completion popups' windows and
    // the about window's picture; and the thread pool's usual size. Calls
    // after the first do nothing more.
    void finishAfterFirstFrame();

    QtFileDialogs& fileDialogs() { return *dialogs_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildCommandBand();
    void buildAppliesToBar();
    void connectMenus();
    void addMenuPictures();

    // What a close leads to.
    enum class CloseOutcome {
        Written, // the script holds the text: the program ends with status 0
        LeftUnwritten, // nothing to write over an unread script: status 1
        Stay, // the window stays open
    };
    // The close handler: writes the whole text to the script path, the one
    // the load found. A script that another program changed since is written
    // over only when the user says so; one that the load could not read is
    // left as it is while the text is as loaded, whatever became of the file
    // since, and once the text was edited the close fails over it (or asks,
    // when another program changed it). Throws when the write fails.
    CloseOutcome FormClose();
    // The text is still what the start-up load left (or empty after a load
    // that failed).
    bool textAsLoaded();
    // Where nobody can be asked: leaves a script that may not be written
    // over as it is, keeping the text in a copy; false when the script may
    // be written as usual.
    bool keepAsideUnattended();
    // Without a script path: asks whether to save, and saves as "Export to
    // GML..." does. Returns false when the window is to stay open.
    bool closeWithoutScriptPath();
    // The start-up adjustment of the built-in functions popup.
    void adjustCompletionAtStartup();
    void fitOuterSize();

    void BitBtn1Click();
    void New1Click();
    void Exit1Click();
    void About1Click();
    void Helpcontents1Click();

    bool outerSizeFitted_ = false;
    bool finishQueued_ = false;
    bool menuPicturesAdded_ = false;
    // The close wrote the text, or Exit left without it.
    bool ended_ = false;

    std::unique_ptr<QtFileDialogs> dialogs_;
    std::unique_ptr<FileCommands> files_;
    // The digest of the text as the start-up load left it, for "Exit" to
    // compare (a digest, not a copy: scripts may be very large), worked out
    // while the window starts.
    LoadedDigest loadedDigest_;
    // What the program knows of the script file since the load.
    ScriptOnDisk script_;
    QPointer<Form2> about_;
    std::unique_ptr<HelpWindow> help_;
    FindWindow* findWindow_ = nullptr; // owned as a child
    GoToLineWindow* goToLineWindow_ = nullptr; // owned as a child
};

} // namespace scrivelle

// The main window: the command bar with its two bands (the command buttons
// and the "Applies to" bar), the editor below it and an empty status bar at
// the bottom. It loads the script while it is created and writes it back
// whenever it closes.
#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "app/requested_window.h"
#include "commands/close_rule.h"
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
    // the editor holding the focus; maximized or minimized (and then not
    // activated) when the process that started the program asked so.
    void showCentred(RequestedWindow state = RequestedWindow::Normal);

    // The about window that the Help menu's "About" shows; the window
    // does not own it.
    void setAboutWindow(Form2* about);

    // The close when nobody can be asked: the close sequence without a
    // question or a box that waits. Where the script may not or cannot get
    // the text (another program changed it, the load could not read it,
    // its write failed) the text goes to a copy (WriteScriptCopy), and
    // without a script path any text goes to one in the user's own folder
    // (WriteLooseCopy); standard error names the copy and the program ends
    // with status 1. Nothing is written once Exit has left without writing.
    //
    // When the display is gone: no window, box or dialog is touched, and a
    // failure, also that of the copy, is told on standard error. True when
    // the script holds the text (written now, or by the close already) or
    // there was none to keep.
    bool writeBackWithoutDisplay();
    // At SIGTERM, SIGHUP or the session's end: the message loop ends with
    // the close's status. A copy that cannot be made is shown in the
    // failure box, and the window stays with the text; false then.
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
        Written, // the script holds the text (or nothing was lost): the program ends with status 0
        LeftUnwritten, // the script did not get the text: status 1
        Stay, // the window stays open
    };
    // The close handler, for every close: as the close rule
    // (commands/close_rule.h) says, it writes the whole text to the script
    // path, the one the load found, asks (when someone can be asked:
    // `attended`) or keeps the text in a copy, and tells on standard error
    // what it left unwritten. Throws what the failure box is to show: a
    // failed write, a refused one, a copy that could not be made.
    CloseOutcome FormClose(bool attended);
    CloseFacts closeFacts(bool attended);
    // The text is still what the start-up load left (or empty after a load
    // that failed).
    bool textAsLoaded();
    // Writes the text to a copy for the script, or, without a script path,
    // to one named after the program's start; returns its path.
    std::string keepAside();
    // Ends the message loop after a close that needs no window closed.
    void end(CloseOutcome outcome);
    // The start-up adjustment of the built-in functions popup.
    void adjustCompletionAtStartup();
    void fitOuterSize();

    void BitBtn1Click();
    void New1Click();
    void Exit1Click();
    void About1Click();
    void Helpcontents1Click();

    bool outerSizeFitted_ = false;
    // Opened maximized: the window maximizes once its normal size is fitted.
    bool maximizeOnceFitted_ = false;
    void maximizeNow();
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
    // When the program started, which names the copy of a text without a
    // script path.
    const QDateTime started_ = QDateTime::currentDateTime();
    QPointer<Form2> about_;
    std::unique_ptr<HelpWindow> help_;
    FindWindow* findWindow_ = nullptr; // owned as a child
    GoToLineWindow* goToLineWindow_ = nullptr; // owned as a child
};

} // namespace scrivelle

#include "app/unit1.h"

#include "app/box_text.h"
#include "app/command_line.h"
#include "app/control_bar.h"
#include "app/default_button.h"
#include "app/failure_box.h"
#include "app/first_frame_fills.h"
#include "app/handler.h"
#include "app/host_path.h"
#include "app/program_title.h"
#include "commands/applies_to.h"
#include "commands/close_rule.h"
#include "commands/qt/applies_to_bar.h"
#include "commands/command_menus.h"
#include "commands/qt/exit_command.h"
#include "commands/qt/name_box.h"
#include "commands/qt/qt_menus.h"
#include "core/commands.h"
#include "core/failure.h"
#include "core/script_file.h"
#include "core/text_digest.h"
#include "resources/pictures.h"
#include "widgets/argument_hints.h"
#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "widgets/gml_styler.h"
#include "widgets/interface_font.h"
#include "widgets/script_editor.h"
#include "widgets/syntax_marks.h"
#include "windows/find_window.h"
#include "windows/go_to_line_window.h"
#include "windows/help_window.h"
#include "windows/unit2.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <exception>
#include <new>

namespace scrivelle {

namespace {

constexpr QSize kOuterSize(696, 480);
constexpr int kControlBarHeight = 57;
constexpr int kStatusBarHeight = 19;

// The window's interface font (interface_font.h); another sans-serif one
// where the machine lacks it.
QFont WindowFont(int pixelSize, bool bold = false)
{
    QFont font(InterfaceFontFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A line edit lays out its empty text once in the application's font
// before it takes its own. While the window is built the application's font
// is the window's, so that the first frame loads one font the fewer; then
// it is what it was, and the windows of their own (the menus) have it.
class AppFontWhileBuilding {
public:
    explicit AppFontWhileBuilding(const QFont& font) : kept_(QApplication::font()) { QApplication::setFont(font); }
    ~AppFontWhileBuilding() { QApplication::setFont(kept_); }
    AppFontWhileBuilding(const AppFontWhileBuilding&) = delete;
    AppFontWhileBuilding& operator=(const AppFontWhileBuilding&) = delete;

private:
    const QFont kept_;
};

// The question of a close that finds the script changed by another program.
QString ChangedQuestion(const std::string& path)
{
    const std::string text =
        InHostTerms("The script \"" + path + "\" was changed by another program since it was opened. Write over it?");
    return BoxText(text);
}

// Says on standard error what became of the script, as the host names it.
void Tell(const std::string& text) { std::fprintf(stderr, "%s\n", InHostTerms(text).c_str()); }

template <class T>
T* Named(const QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QLatin1String(name));
    Q_ASSERT(child);
    return child;
}

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Scrivelle v 1.2"));
    setWindowIcon(ProgramIcon());
    setFont(WindowFont(11));
    const AppFontWhileBuilding windowFont(font());

    // First what needs no font, while the list of fonts is read at start-up
    // (FontSetup): the command band and the status bar. Neither takes the
    // focus, so the editor still comes first in the tab order.
    ControlBar1 = new ControlBar(this, kControlBarHeight);
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    setMenuWidget(ControlBar1);
    buildCommandBand();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusBar1->setSizeGripEnabled(true);
    setStatusBar(StatusBar1);

    // Then the editor, the "Applies to" bar and the rest.
    SynEdit1 = new ScriptEditor(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynGeneralSyn1 = new GmlStyler(SynEdit1->StateForStyler(), this);
    SynEdit1->SetLineStyler(SynGeneralSyn1);
    completion_ = new CompletionPopups(SynEdit1, this, SynGeneralSyn1->syntax());
    syntaxMarks_ = new SyntaxMarks(SynEdit1, this);
    argumentHints_ = new ArgumentHints(SynEdit1, this);
    argumentHints_->WatchPopups(completion_);
    setCentralWidget(SynEdit1);
    buildAppliesToBar();

    dialogs_ = std::make_unique<QtFileDialogs>(this);
    files_ = std::make_unique<FileCommands>(*SynEdit1, *dialogs_);
    // Save to file and Export onto the script are this program's writes too.
    files_->onWritten([this](const std::string& path) {
        if (!ScriptPath().empty()) NoteWriteTo(script_, path);
    });
    // Find and Go to line, on their keys in the editor (F9 is the syntax
    // marks' own).
    connect(SynEdit1, &ScriptEditor::CommandKeyPressed, this, [this](ProgramCommand c) {
        switch (c) {
        case ProgramCommand::FindReplace: findWindow()->open(); break;
        case ProgramCommand::FindNext: findWindow()->find(true); break;
        case ProgramCommand::FindPrevious: findWindow()->find(false); break;
        case ProgramCommand::GoToLine: goToLineWindow()->open(); break;
        case ProgramCommand::NextError: break;
        }
    });
    connectMenus();
    // The first paint of the editor is the first frame: what it does not
    // need is made right after it.
    SynEdit1->viewport()->installEventFilter(this);

    // The frame is not known before the window is shown; until then the
    // client area takes the whole outer size.
    resize(kOuterSize);
    SynEdit1->setFocus();
}

Form1::~Form1() = default;

void Form1::setAboutWindow(Form2* about) { about_ = about; }

void Form1::buildCommandBand()
{
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->resize(366, 22);
    ControlBar1->addBand(Panel1, {11, 2});

    // Each menu button opens its menu and returns; the chosen item's handler
    // runs once the menu has closed.
    for (const CommandButton& b : CommandButtons()) {
        QToolButton* button = BuildCommandButton(b, Panel1);
        if (b.menu.empty()) continue;
        QMenu* menu = BuildPopupMenu(CommandMenu(b.menu), this);
        connect(button, &QToolButton::clicked, this, [this, menu, button] {
            addMenuPictures();
            OpenPopup(*menu, *this, *button);
        });
    }
    SpeedButton1 = Named<QToolButton>(Panel1, "SpeedButton1");
    SpeedButton2 = Named<QToolButton>(Panel1, "SpeedButton2");
    SpeedButton5 = Named<QToolButton>(Panel1, "SpeedButton5");
    SpeedButton3 = Named<QToolButton>(Panel1, "SpeedButton3");
    SpeedButton4 = Named<QToolButton>(Panel1, "SpeedButton4");
    SpeedButton6 = Named<QToolButton>(Panel1, "SpeedButton6");
    PopupMenu2 = Named<QMenu>(this, "PopupMenu2");
    PopupMenu3 = Named<QMenu>(this, "PopupMenu3");
    PopupMenu4 = Named<QMenu>(this, "PopupMenu4");
    PopupMenu1 = Named<QMenu>(this, "PopupMenu1");
}

void Form1::buildAppliesToBar()
{
    Panel2 = new QFrame;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->resize(422, 22);
    ControlBar1->addBand(Panel2, {11, 28});

    Label1 = new QLabel(QStringLiteral("Applies to:"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 4, 61, 13);
    Label1->setFont(WindowFont(12, true));

    // One group: checking one clears the others.
    const auto radio = [this](const char* name, const char* caption, QRect place) {
        auto* r = new QRadioButton(QLatin1String(caption), Panel2);
        r->setObjectName(QLatin1String(name));
        r->setGeometry(place);
        return r;
    };
    RadioButton3 = radio("RadioButton3", "Self", {72, 4, 49, 17});
    RadioButton1 = radio("RadioButton1", "Other", {112, 4, 57, 17});
    RadioButton2 = radio("RadioButton2", "Object", {160, 4, 113, 17});
    // Only the checked choice is a tab stop; a click gives any of them the
    // focus, and the arrow keys move within the group.
    for (QRadioButton* r : {RadioButton3, RadioButton1, RadioButton2}) {
        r->setFocusPolicy(Qt::ClickFocus);
        connect(r, &QRadioButton::toggled, r,
                [r](bool checked) { r->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
    }
    RadioButton3->setChecked(true);

    Edit1 = new QLineEdit(Panel2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(216, 0, 121, 21);
    HoldOneScriptLine(*Edit1); // what it shows is what the header gets

    BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(344, 0, 75, 21);
    const QPixmap check = Glyph("check");
    BitBtn1->setIcon(QIcon(check));
    BitBtn1->setIconSize(check.size());
    connect(BitBtn1, &QPushButton::clicked, this, Handler([this] { BitBtn1Click(); }));

    // Enter on the bar's controls, never in the editor.
    auto* enter = new DefaultButton(BitBtn1);
    for (QWidget* w : {static_cast<QWidget*>(RadioButton3), static_cast<QWidget*>(RadioButton1),
                       static_cast<QWidget*>(RadioButton2), static_cast<QWidget*>(Edit1)})
        enter->answerEnterOn(w);
}

void Form1::connectMenus()
{
    // Queued, so that a handler runs once the menu has gone; a failure it
    // raises is shown in the failure box there.
    const auto on = [this](const char* name, auto handler) {
        connect(menuItem(name), &QAction::triggered, this, Handler(std::move(handler)), Qt::QueuedConnection);
    };
    on("New1", [this] { New1Click(); });
    on("ImportGML1", [this] { files_->ImportGML1Click(); });
    on("Savetofile1", [this] { files_->Savetofile1Click(); });
    on("Exporttofile1", [this] { files_->Exporttofile1Click(); });
    on("Exit1", [this] { Exit1Click(); });

    on("Undo1", [this] { SynEdit1->Undo(); });
    on("Redo1", [this] { SynEdit1->Redo(); });
    on("Cut1", [this] { SynEdit1->CutSelection(); });
    on("Copy1", [this] { SynEdit1->CopySelection(); });
    on("Paste1", [this] { SynEdit1->PasteClipboard(); });

    // The check mark has turned already; the bar follows it.
    on("ShowAppliestobar1", [this](bool checked) { Panel2->setVisible(checked); });
    on("ShowStatusbar1", [this](bool checked) { StatusBar1->setVisible(checked); });

    on("Helpcontents1", [this] { Helpcontents1Click(); });
    on("About1", [this] { About1Click(); });
}

QAction* Form1::menuItem(std::string_view name) const
{
    for (const QMenu* menu : {PopupMenu2, PopupMenu3, PopupMenu4, PopupMenu1})
        if (QAction* a = MenuAction(*menu, name)) return a;
    return nullptr;
}

void Form1::BitBtn1Click()
{
    const AppliesToBar bar = ReadAppliesToBar(*RadioButton3, *RadioButton1, *RadioButton2, *Edit1);
    SynEdit1->Apply([&](EditorState& s) { WrapScript(s, bar); });
    SynEdit1->FocusEditor();
}

// The same request as the close box: the close sequence writes the script.
void Form1::New1Click() { close(); }

void Form1::Exit1Click()
{
    const QString caption = QString::fromStdString(ProgramCaption());
    if (!MayLeaveWithoutWriting(TextDigest(SynEdit1->State().lines()) == loadedDigest_.get(),
                                [&] { return AskLeaveWithoutWriting(this, caption); }))
        return;
    end(CloseOutcome::Written);
}

void Form1::About1Click()
{
    if (about_) about_->showOver(*this);
}

void Form1::Helpcontents1Click() { helpWindow()->showHelp(); }

HelpWindow* Form1::helpWindow()
{
    if (!help_) help_ = std::make_unique<HelpWindow>(); // no parent: it must not stay above this window
    return help_.get();
}

// Their windows stay over this one.
FindWindow* Form1::findWindow()
{
    if (!findWindow_) findWindow_ = new FindWindow(SynEdit1, this);
    return findWindow_;
}

GoToLineWindow* Form1::goToLineWindow()
{
    if (!goToLineWindow_) {
        goToLineWindow_ = new GoToLineWindow(SynEdit1, this);
        // The line gone to is never left under "Find and Replace".
        connect(goToLineWindow_, &GoToLineWindow::wentToLine, this, [this] {
            if (findWindow_) findWindow_->keepOffCaretLine();
        });
    }
    return goToLineWindow_;
}

void Form1::addMenuPictures()
{
    if (menuPicturesAdded_) return;
    menuPicturesAdded_ = true;
    for (const CommandButton& b : CommandButtons()) {
        if (b.menu.empty()) continue;
        const Menu& table = CommandMenu(b.menu);
        if (QMenu* menu = findChild<QMenu*>(QString::fromUtf8(table.name.data(), qsizetype(table.name.size()))))
            AddMenuPictures(*menu, table);
    }
}

void Form1::finishAfterFirstFrame()
{
    WidenFillThreads();
    addMenuPictures();
    completion_->makeWindows();
    if (about_) about_->makePicture();
    helpWindow();
    findWindow();
    goToLineWindow();
}

bool Form1::eventFilter(QObject* watched, QEvent* e)
{
    if (!finishQueued_ && e->type() == QEvent::Paint && watched == SynEdit1->viewport()) {
        finishQueued_ = true;
        watched->removeEventFilter(this);
        // Once this paint is done and on the screen.
        QTimer::singleShot(0, this, &Form1::finishAfterFirstFrame);
    }
    return QMainWindow::eventFilter(watched, e);
}

void Form1::FormCreate()
{
    const std::string path = ScriptPath();
    if (!path.empty()) script_ = ResolveScript(path);
    try {
        SynEdit1->LoadScriptFile(path);
    } catch (const std::bad_alloc&) {
        const std::string failure = "Cannot open file \"" + FullPath(path) + "\". " + SystemErrorText(kOutOfMemory);
        NoteLoadFailed(script_, failure);
        throw Failure(failure);
    } catch (const std::exception& e) {
        NoteLoadFailed(script_, e.what());
        throw;
    }
    NoteLoaded(script_);
    loadedDigest_.start(SynEdit1->State().lines());
    adjustCompletionAtStartup();
}

void Form1::showCentred(RequestedWindow state)
{
    if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        move(area.x() + (area.width() - kOuterSize.width()) / 2, area.y() + (area.height() - kOuterSize.height()) / 2);
    }
    switch (state) {
    case RequestedWindow::Maximized:
        // Maximized once its normal size is fitted, so that it has that
        // size when it is restored: where the frame is known at once (on
        // Windows) before it is first drawn, elsewhere as soon as the
        // window manager tells it, or after a second at the latest.
        maximizeOnceFitted_ = true;
        show();
        QTimer::singleShot(1000, this, [this] {
            if (maximizeOnceFitted_) maximizeNow();
        });
        break;
    case RequestedWindow::Minimized:
        // Minimized and not activated: the program that has the keyboard
        // keeps it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        showMinimized();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    case RequestedWindow::Normal:
        show();
        break;
    }
    SynEdit1->setFocus();
    fitOuterSize();
}

void Form1::fitOuterSize()
{
    // A window that opened minimized gets its outer size when it first
    // shows in its normal state.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    if (outerSizeFitted_ || !isVisible() || !windowHandle()) return;
    const QMargins m = windowHandle()->frameMargins();
    if (m.isNull()) return;
    outerSizeFitted_ = true;
    resize(kOuterSize.width() - m.left() - m.right(), kOuterSize.height() - m.top() - m.bottom());
    if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        // Asked of the window system whatever Qt takes the place to be: a
        // window that opened minimized was placed by the window manager
        // when it was first restored, which Qt may not know yet.
        windowHandle()->setFramePosition(QPoint(area.x() + (area.width() - kOuterSize.width()) / 2,
                                                area.y() + (area.height() - kOuterSize.height()) / 2));
    }
    if (maximizeOnceFitted_) maximizeNow();
}

void Form1::maximizeNow()
{
    maximizeOnceFitted_ = false;
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool Form1::event(QEvent* e)
{
    const bool result = QMainWindow::event(e);
    // The window manager tells the frame only after the window appears; a
    // window that opened minimized is fitted once it shows in its normal
    // state.
    if (!outerSizeFitted_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show ||
                              e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowStateChange))
        fitOuterSize();
    return result;
}

bool Form1::textAsLoaded() { return TextDigest(SynEdit1->State().lines()) == loadedDigest_.get(); }

CloseFacts Form1::closeFacts(bool attended)
{
    CloseFacts facts;
    facts.scriptPath = !ScriptPath().empty();
    if (facts.scriptPath) {
        facts.disk = CheckBeforeWrite(script_);
        facts.loadUnread = script_.unread;
        facts.typed = [this] { return !textAsLoaded(); };
    } else {
        facts.typed = [this] { return !HoldsNoText(SynEdit1->State().lines()); };
    }
    facts.attended = attended;
    return facts;
}

std::string Form1::keepAside()
{
    const EditorState& s = SynEdit1->State();
    if (!ScriptPath().empty()) return WriteScriptCopy(s.lines(), s.doc.lineBreakStyle(), script_.path);
    std::tm started{};
    const QDate day = started_.date();
    const QTime time = started_.time();
    started.tm_year = day.year() - 1900;
    started.tm_mon = day.month() - 1;
    started.tm_mday = day.day();
    started.tm_hour = time.hour();
    started.tm_min = time.minute();
    started.tm_sec = time.second();
    return WriteLooseCopy(s.lines(), s.doc.lineBreakStyle(), LooseCopyName(started));
}

Form1::CloseOutcome Form1::FormClose(bool attended)
{
    CloseFacts facts = closeFacts(attended);
    std::exception_ptr writeFailure;
    std::string failure;
    for (;;) {
        const CloseStep step = DecideClose(facts);
        switch (step.action) {
        case CloseAction::End:
            if (step.why != Unwritten::None) Tell(UnwrittenNote(step.why, script_.path, {}));
            return step.status == 0 ? CloseOutcome::Written : CloseOutcome::LeftUnwritten;
        case CloseAction::Write:
            try {
                WriteScript(script_, SynEdit1->State().lines(), SynEdit1->State().doc.lineBreakStyle());
                return CloseOutcome::Written;
            } catch (const std::exception& e) {
                failure = e.what();
                writeFailure = std::current_exception();
            } catch (...) {
                failure = "Unknown failure";
                writeFailure = std::current_exception();
            }
            facts.writeFailed = true;
            break;
        case CloseAction::AskWriteOver: {
            const QString caption = QString::fromStdString(ProgramCaption());
            if (QMessageBox::question(this, caption, ChangedQuestion(script_.path), QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) != QMessageBox::Yes)
                return CloseOutcome::Stay;
            facts.writeOverAgreed = true;
            break;
        }
        case CloseAction::AskSave: {
            const QString caption = QString::fromStdString(ProgramCaption());
            const auto answer = QMessageBox::question(this, caption, QStringLiteral("Save the script before closing?"),
                                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (answer == QMessageBox::No) return CloseOutcome::Written;
            if (answer != QMessageBox::Yes) return CloseOutcome::Stay;
            return files_->ExportScript() ? CloseOutcome::Written : CloseOutcome::Stay;
        }
        case CloseAction::Refuse:
            if (writeFailure) std::rethrow_exception(writeFailure);
            throw Failure(UnreadFailure(script_));
        case CloseAction::KeepAside:
            Tell(UnwrittenNote(step.why, script_.path, keepAside(), WithFullStop(failure)));
            return CloseOutcome::LeftUnwritten;
        }
    }
}

bool Form1::closeUnattended()
{
    if (ended_) return true;
    CloseOutcome outcome = CloseOutcome::Stay;
    // A copy that cannot be written is shown in the failure box, and the
    // window stays with the text.
    if (!RunHandler([&] { outcome = FormClose(false); })) return false;
    end(outcome);
    return true;
}

bool Form1::writeBackWithoutDisplay()
{
    if (ended_) return true;
    try {
        const CloseOutcome outcome = FormClose(false);
        ended_ = true;
        return outcome == CloseOutcome::Written;
    } catch (const std::exception& e) {
        Tell(WithFullStop(e.what()));
    } catch (...) {
        std::fputs("The text was not written.\n", stderr);
    }
    return false;
}

void Form1::end(CloseOutcome outcome)
{
    ended_ = true;
    // Not quit(): that closes the windows, and the close writes the script.
    QCoreApplication::exit(outcome == CloseOutcome::Written ? 0 : 1);
}

void Form1::closeEvent(QCloseEvent* e)
{
    // The window stays open unless the close ends the program; a failure
    // is shown in the failure box.
    e->ignore();
    const bool endedBefore = ended_;
    CloseOutcome outcome = CloseOutcome::Stay;
    RunHandler([&] { outcome = FormClose(true); });
    // The session may have ended the program meanwhile, while a question
    // or a dialog was open.
    if (outcome == CloseOutcome::Stay || (ended_ && !endedBefore)) return;
    e->accept();
    ended_ = true;
    // The program ends with the main window, whatever else is showing.
    if (outcome == CloseOutcome::Written) QCoreApplication::quit();
    else QCoreApplication::exit(1);
}

void Form1::adjustCompletionAtStartup()
{
    completion_->applyStartupAdjustment();
}

} // namespace scrivelle

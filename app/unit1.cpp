#include "app/unit1.h"

#include "app/command_line.h"
#include "app/failure_box.h"
#include "resources/pictures.h"
#include "widgets/completion_popups.h"
#include "widgets/completion_window.h"
#include "widgets/gml_styler.h"
#include "widgets/script_editor.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

namespace scrivelle {

namespace {

constexpr QSize kOuterSize(696, 480);
constexpr int kStatusBarHeight = 19;

} // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Scrivelle v 1.2"));
    setWindowIcon(ProgramIcon());

    SynEdit1 = new ScriptEditor(this);
    SynGeneralSyn1 = new GmlStyler(SynEdit1->state(), this);
    SynEdit1->setLineStyler(SynGeneralSyn1);
    completion_ = new CompletionPopups(SynEdit1, this, SynGeneralSyn1->syntax());
    setCentralWidget(SynEdit1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusBar1->setSizeGripEnabled(true);
    setStatusBar(StatusBar1);

    // The frame is not known before the window is shown; until then the
    // client area takes the whole outer size.
    resize(kOuterSize);
    SynEdit1->setFocus();
}

void Form1::FormCreate()
{
    SynEdit1->LoadScriptFile(ScriptPath());
    adjustCompletionAtStartup();
}

void Form1::showCentred()
{
    if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        move(area.x() + (area.width() - kOuterSize.width()) / 2, area.y() + (area.height() - kOuterSize.height()) / 2);
    }
    show();
    SynEdit1->setFocus();
    fitOuterSize();
}

void Form1::fitOuterSize()
{
    if (outerSizeFitted_ || !isVisible() || !windowHandle()) return;
    const QMargins m = windowHandle()->frameMargins();
    if (m.isNull()) return;
    outerSizeFitted_ = true;
    resize(kOuterSize.width() - m.left() - m.right(), kOuterSize.height() - m.top() - m.bottom());
    if (QScreen* s = screen()) {
        const QRect area = s->geometry();
        move(area.x() + (area.width() - kOuterSize.width()) / 2, area.y() + (area.height() - kOuterSize.height()) / 2);
    }
}

bool Form1::event(QEvent* e)
{
    const bool result = QMainWindow::event(e);
    // The window manager tells the frame only after the window appears.
    if (!outerSizeFitted_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::Show ||
                              e->type() == QEvent::WindowActivate))
        fitOuterSize();
    return result;
}

void Form1::FormClose()
{
    SynEdit1->SaveScriptFile(ScriptPath());
}

bool Form1::closeWithoutScriptPath()
{
    if (SynEdit1->WholeText().empty()) return true;
    const QString caption = QString::fromStdString(ProgramCaption());
    const auto answer = QMessageBox::question(this, caption, QStringLiteral("Save the script before closing?"),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No) return true;
    if (answer != QMessageBox::Yes) return false;

    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Script files (*.gml)"));
    dialog.setDefaultSuffix(QStringLiteral("gml"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    SynEdit1->SaveScriptFile(dialog.selectedFiles().first().toStdString());
    return true;
}

void Form1::closeEvent(QCloseEvent* e)
{
    // The window stays open unless the write succeeds; a failed write
    // throws past this handler to the top level, which shows it.
    e->ignore();
    if (ScriptPath().empty()) {
        if (!closeWithoutScriptPath()) return;
    } else {
        FormClose();
    }
    e->accept();
    // The program ends with the main window, whatever else is showing.
    QCoreApplication::quit();
}

void Form1::adjustCompletionAtStartup()
{
    completion_->applyStartupAdjustment();
}

} // namespace scrivelle

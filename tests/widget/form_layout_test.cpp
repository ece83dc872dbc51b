// The main window's layout: the command bar with its two bands and their
// controls at their places, the editor between the bar and the status bar,
// the two view toggles restoring the layout exactly, and dragging a band by
// its grip.
#include "app/application.h"
#include "app/command_line.h"
#include "app/control_bar.h"
#include "app/unit1.h"
#include "widgets/script_editor.h"

#include <QApplication>
#include <QAction>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace scrivelle;

class FormLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void commandBar();
    void commandButtons();
    void appliesToBar();
    void fonts();
    void editorFillsTheMiddle();
    void tabOrder();
    void statusBarToggleRestoresTheLayout();
    void appliesToBarToggleLeavesTheEditorAlone();
    void draggingABandByItsGrip();
    void aBandShownAgainFindsAFreeRow();

private:
    // Chooses a view item as the menu does, and lets its handler run.
    void choose(const char* item);

    std::unique_ptr<Form1> form_;
    char prog_[16] = "scrivelle";
    char* argv_[1] = {prog_};
};

void FormLayoutTest::init()
{
    SetProcessArguments(1, argv_);
    form_ = std::make_unique<Form1>();
    form_->showCentred();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void FormLayoutTest::cleanup()
{
    // No script path and an empty editor: the close asks nothing.
    form_->close();
    form_.reset();
}

void FormLayoutTest::choose(const char* item)
{
    form_->menuItem(item)->trigger();
    QCoreApplication::processEvents();
}

void FormLayoutTest::commandBar()
{
    Form1& f = *form_;
    QCOMPARE(f.ControlBar1->geometry(), QRect(0, 0, f.width(), 57));
    QCOMPARE(f.ControlBar1->rowCount(), 2);
    QCOMPARE(f.Panel1->parentWidget(), f.ControlBar1);
    QCOMPARE(f.Panel1->geometry(), QRect(11, 2, 366, 22));
    QCOMPARE(f.Panel2->geometry(), QRect(11, 28, 422, 22));
    QCOMPARE(f.Panel2->frameShadow(), QFrame::Raised);
    QCOMPARE(f.Panel2->frameShape(), QFrame::Panel);
    QCOMPARE(f.ControlBar1->gripRect(f.Panel1), QRect(0, 2, 11, 22));
}

void FormLayoutTest::commandButtons()
{
    struct Row {
        QToolButton* button;
        const char* caption;
        int left, width;
        bool opensMenu;
    };
    const Form1& f = *form_;
    const Row rows[] = {
        {f.SpeedButton1, "File", 0, 49, true},        {f.SpeedButton2, "Edit", 48, 49, true},
        {f.SpeedButton5, "View", 96, 57, true},       {f.SpeedButton3, "Extensions", 152, 81, false},
        {f.SpeedButton4, "Plugins", 232, 65, false}, {f.SpeedButton6, "Help", 296, 65, true},
    };
    for (const Row& r : rows) {
        QCOMPARE(r.button->parentWidget(), f.Panel1);
        QCOMPARE(r.button->text(), QLatin1String(r.caption));
        QCOMPARE(r.button->geometry(), QRect(r.left, 0, r.width, 20));
        QVERIFY(r.button->autoRaise()); // a frame only under the mouse
        QCOMPARE(r.button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(!r.button->icon().isNull());
        QCOMPARE(r.button->focusPolicy(), Qt::NoFocus);
        // The two without a menu say so, and clicking them opens nothing.
        QCOMPARE(r.button->toolTip().isEmpty(), r.opensMenu);
    }
    QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
    QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
    QVERIFY(!QApplication::activePopupWidget());
}

void FormLayoutTest::appliesToBar()
{
    struct Row {
        QWidget* control;
        QString caption;
        QRect place;
    };
    const Form1& f = *form_;
    const Row rows[] = {
        {f.Label1, QStringLiteral("Applies to:"), {8, 4, 61, 13}},
        {f.RadioButton3, QStringLiteral("Self"), {72, 4, 49, 17}},
        {f.RadioButton1, QStringLiteral("Other"), {112, 4, 57, 17}},
        {f.RadioButton2, QStringLiteral("Object"), {160, 4, 113, 17}},
        {f.Edit1, QString(), {216, 0, 121, 21}},
        {f.BitBtn1, QStringLiteral("OK"), {344, 0, 75, 21}},
    };
    for (const Row& r : rows) {
        QCOMPARE(r.control->parentWidget(), f.Panel2);
        QCOMPARE(r.control->geometry(), r.place);
        QCOMPARE(r.control->property("text").toString(), r.caption);
    }
    QVERIFY(f.RadioButton3->isChecked());
    QVERIFY(!f.RadioButton1->isChecked() && !f.RadioButton2->isChecked());
    QVERIFY(f.BitBtn1->isDefault());
    QVERIFY(!f.BitBtn1->icon().isNull());
    QCOMPARE(f.Label1->focusPolicy(), Qt::NoFocus);

    // One group: checking one clears the others.
    f.RadioButton2->click();
    QVERIFY(f.RadioButton2->isChecked() && !f.RadioButton3->isChecked() && !f.RadioButton1->isChecked());
    f.RadioButton1->click();
    QVERIFY(f.RadioButton1->isChecked() && !f.RadioButton2->isChecked());
}

void FormLayoutTest::fonts()
{
    const QFontInfo window(form_->font());
    QCOMPARE(window.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(window.pixelSize(), 11);
    QCOMPARE(QFontInfo(form_->Edit1->font()).pixelSize(), 11);
    QCOMPARE(QFontInfo(form_->SpeedButton1->font()).pixelSize(), 11);
    const QFontInfo label(form_->Label1->font());
    QVERIFY(label.bold());
    QCOMPARE(label.pixelSize(), 12);
    QCOMPARE(label.family(), window.family());
    // The editor keeps its own font.
    QVERIFY(QFontInfo(form_->SynEdit1->font()).fixedPitch());
    // The window's font is not the application's: the menus, windows of
    // their own, and the windows made later have the application's.
    QVERIFY(QApplication::font() != form_->font());
    QCOMPARE(form_->PopupMenu2->font(), QApplication::font());
    QCOMPARE(QWidget().font(), QApplication::font());
}

void FormLayoutTest::editorFillsTheMiddle()
{
    Form1& f = *form_;
    QVERIFY(f.SynEdit1->hasFocus());
    QCOMPARE(f.SynEdit1->geometry(), QRect(0, 57, f.width(), f.height() - 57 - 19));
    QCOMPARE(f.StatusBar1->geometry(), QRect(0, f.height() - 19, f.width(), 19));
    QVERIFY(f.StatusBar1->isSizeGripEnabled());
    QVERIFY(f.StatusBar1->currentMessage().isEmpty());
    // At the designed client area of 688 by 446, the editor is 688 by 370.
    f.resize(688, 446);
    QTRY_COMPARE(f.SynEdit1->size(), QSize(688, 370));
}

void FormLayoutTest::statusBarToggleRestoresTheLayout()
{
    Form1& f = *form_;
    QAction* item = f.menuItem("ShowStatusbar1");
    QVERIFY(item->isCheckable() && item->isChecked());
    const QRect editor = f.SynEdit1->geometry();

    choose("ShowStatusbar1");
    QVERIFY(!item->isChecked());
    QVERIFY(!f.StatusBar1->isVisible());
    QTRY_COMPARE(f.SynEdit1->geometry(), editor.adjusted(0, 0, 0, 19));

    choose("ShowStatusbar1");
    QVERIFY(item->isChecked());
    QVERIFY(f.StatusBar1->isVisible());
    QTRY_COMPARE(f.SynEdit1->geometry(), editor);
    QCOMPARE(f.StatusBar1->geometry(), QRect(0, f.height() - 19, f.width(), 19));
}

namespace {

// Where the focus goes from the editor with Tab, up to the editor again, and
// with Shift+Tab from the editor.
QList<QWidget*> TabChain(Form1& f)
{
    QList<QWidget*> chain;
    f.SynEdit1->setFocus();
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain << QApplication::focusWidget();
        if (chain.back() == f.SynEdit1) break;
    }
    QTest::keyClick(f.SynEdit1, Qt::Key_Backtab, Qt::ShiftModifier);
    chain << QApplication::focusWidget();
    f.SynEdit1->setFocus();
    return chain;
}

} // namespace

void FormLayoutTest::tabOrder()
{
    Form1& f = *form_;
    // Only the checked choice is a tab stop; the label and the command
    // buttons take no focus.
    QCOMPARE(TabChain(f), QList<QWidget*>({f.RadioButton3, f.Edit1, f.BitBtn1, f.SynEdit1, f.BitBtn1}));
    f.RadioButton2->click();
    QCOMPARE(TabChain(f), QList<QWidget*>({f.RadioButton2, f.Edit1, f.BitBtn1, f.SynEdit1, f.BitBtn1}));

    // The arrow keys move the choice within the group, and the tab stop
    // with it.
    f.RadioButton2->setFocus();
    QTest::keyClick(f.RadioButton2, Qt::Key_Left);
    QVERIFY(f.RadioButton1->hasFocus() && f.RadioButton1->isChecked() && !f.RadioButton2->isChecked());
    QCOMPARE(TabChain(f).first(), f.RadioButton1);
}

void FormLayoutTest::appliesToBarToggleLeavesTheEditorAlone()
{
    Form1& f = *form_;
    QAction* item = f.menuItem("ShowAppliestobar1");
    QVERIFY(item->isCheckable() && item->isChecked());
    const QRect editor = f.SynEdit1->geometry();

    f.Edit1->setFocus();
    QVERIFY(f.Edit1->hasFocus());
    choose("ShowAppliestobar1");
    QVERIFY(!item->isChecked());
    QVERIFY(!f.Panel2->isVisible());
    QVERIFY(!f.Edit1->hasFocus());
    QCOMPARE(f.ControlBar1->height(), 57);
    QCOMPARE(f.Panel1->geometry(), QRect(11, 2, 366, 22));
    QCoreApplication::processEvents();
    QCOMPARE(f.SynEdit1->geometry(), editor);

    // Nothing of the hidden bar takes the focus.
    QCOMPARE(TabChain(f), QList<QWidget*>({f.SynEdit1, f.SynEdit1}));

    choose("ShowAppliestobar1");
    QVERIFY(item->isChecked());
    QVERIFY(f.Panel2->isVisible());
    QCOMPARE(f.Panel2->geometry(), QRect(11, 28, 422, 22));
    QCoreApplication::processEvents();
    QCOMPARE(f.SynEdit1->geometry(), editor);
}

void FormLayoutTest::draggingABandByItsGrip()
{
    Form1& f = *form_;
    ControlBar* bar = f.ControlBar1;
    const QPoint grip = bar->gripRect(f.Panel1).center();

    // Along its own row: the band follows the mouse.
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(100, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(100, 0));
    QCOMPARE(f.Panel1->geometry(), QRect(111, 2, 366, 22));
    QCOMPARE(f.Panel2->geometry(), QRect(11, 28, 422, 22));

    // Into the other band's row: the two change rows.
    const QPoint grip2 = bar->gripRect(f.Panel1).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip2);
    QTest::mouseMove(bar, grip2 + QPoint(-100, 26));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip2 + QPoint(-100, 26));
    QCOMPARE(f.Panel1->geometry(), QRect(11, 28, 366, 22));
    QCOMPARE(f.Panel2->geometry(), QRect(11, 2, 422, 22));
    QCOMPARE(bar->height(), 57);

    // Outside a grip nothing moves.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(600, 10));
    QTest::mouseMove(bar, QPoint(600, 40));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(600, 40));
    QCOMPARE(f.Panel1->geometry(), QRect(11, 28, 366, 22));
}

void FormLayoutTest::aBandShownAgainFindsAFreeRow()
{
    Form1& f = *form_;
    ControlBar* bar = f.ControlBar1;
    choose("ShowAppliestobar1");
    // The command band goes down into the empty row.
    const QPoint grip = bar->gripRect(f.Panel1).center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(0, 26));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 26));
    QCOMPARE(f.Panel1->geometry(), QRect(11, 28, 366, 22));

    choose("ShowAppliestobar1");
    QCOMPARE(f.Panel2->geometry(), QRect(11, 2, 422, 22));
    QCOMPARE(f.Panel1->geometry(), QRect(11, 28, 366, 22));
}

int main(int argc, char** argv)
{
    Application app(argc, argv);
    FormLayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_layout_test.moc"

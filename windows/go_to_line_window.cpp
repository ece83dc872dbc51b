/*
 * Asks for a line number and moves the editor's caret there. open() fills the field from the caret
 * and shows the window; OK and Enter lead to accept(), which parses the field with LineNumberOf()
 * and, for a valid number, changes the editor, closes the window and emits wentToLine(). Hiding
 * the window runs hideEvent(), where the keyboard is handed back.
 */
#include "windows/go_to_line_window.h"

#include "core/moves.h"
#include "resources/pictures.h"
#include "widgets/script_editor.h"
#include "windows/tool_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scrivelle {

GoToLineWindow::GoToLineWindow(ScriptEditor* editor, QWidget* owner)
    : QWidget(owner, Qt::Tool), editor_(editor), owner_(owner)
{
    setObjectName(QStringLiteral("GoToLineWindow"));
    setWindowTitle(QStringLiteral("Go to Line"));
    setWindowIcon(ProgramIcon());

    LineNumber = new QLineEdit(this);
    LineNumber->setObjectName(QStringLiteral("LineNumber"));
    auto* label = new QLabel(QStringLiteral("&Line number:"), this);
    label->setBuddy(LineNumber);
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    // Outside a QDialog a default button is not sent Enter from the other widgets, so
    // keyPressEvent() deals with that key.
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(LineNumber, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    resize(300, 90);

    connect(OkButton, &QPushButton::clicked, this, &GoToLineWindow::accept);
    // Enter in the field reaches the window's key handler (the field lets it
    // through): one Enter, one go.
    connect(CancelButton, &QPushButton::clicked, this, &QWidget::close);
}

// At most one sign is taken off: "+12" gives 12 and "-3" gives -3, while "--3", "- 3" and an empty
// field give nothing.
std::optional<long long> GoToLineWindow::LineNumberOf(const QString& text)
{
    QString t = text.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+'))) t.remove(0, 1);
    if (t.isEmpty()) return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    // Digits past what a line count can reach all mean "the last line".
    while (t.size() > 1 && t.startsWith(QLatin1Char('0'))) t.remove(0, 1);
    // With leading zeros gone the length measures the value: "0007" is parsed as 7. Any 18 digits
    // fit a long long; longer text becomes eighteen nines, because toLongLong() returns 0 on
    // overflow.
    const long long n = t.size() > 18 ? 999'999'999'999'999'999LL : t.toLongLong();
    return negative ? -n : n;
}

void GoToLineWindow::open()
{
    LineNumber->setText(QString::number(editor_->State().caret.line.v));
    // Removes the message a failed accept() may have left.
    Status->clear();
    ShowOverOwner(*this, owner_, placed_);
    LineNumber->setFocus(Qt::ShortcutFocusReason);
    LineNumber->selectAll();
}

void GoToLineWindow::accept()
{
    const auto n = LineNumberOf(LineNumber->text());
    if (!n) {
        Status->setText(QStringLiteral("Not a line number"));
        LineNumber->setFocus();
        LineNumber->selectAll();
        return;
    }
    // Zero, negative and very large numbers are passed on as they are; no range is checked here.
    editor_->Apply([&](EditorState& s) { moves::GoToLine(s, *n); });
    // Closing comes first, so hideEvent() has run before listeners hear of the move.
    close();
    emit wentToLine();
}

void GoToLineWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    if (IsEnterKey(*e)) {
        // A focused button takes Enter for itself, so Enter on Cancel does not also go to the
        // line.
        if (!ClickFocusedButton(*this)) accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void GoToLineWindow::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    HandBackKeyboard(owner_, editor_);
}

} // namespace scrivelle

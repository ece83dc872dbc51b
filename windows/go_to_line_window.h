// The "Go to Line" window: one number field holding the caret's line,
// selected. Enter or OK moves the caret to column 1 of that line (a number
// past the last line goes to the last line) and brings it into view; text
// that is not a number changes nothing and keeps the window open. The view
// shows the line with a few lines above and below it. Modeless,
// over the main window, created at start-up and kept for the run.
#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace scrivelle {

class ScriptEditor;

class GoToLineWindow : public QWidget {
    Q_OBJECT
public:
    GoToLineWindow(ScriptEditor* editor, QWidget* owner);

    // Ctrl+L: shows the window with the caret's line, selected.
    void open();
    // OK: goes to the line in the field when it holds a number.
    void accept();

    // The line number a field's text stands for: digits with an optional
    // sign, blanks around them allowed; nothing for any other text.
    static std::optional<long long> LineNumberOf(const QString& text);

    QLineEdit* LineNumber = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* Status = nullptr;

signals:
    // The caret has gone to the line; the view shows it with a few lines
    // around it.
    void wentToLine();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The editor goes before this window when the main window ends.
    QPointer<ScriptEditor> editor_;
    QWidget* owner_;
    bool placed_ = false;
};

} // namespace scrivelle

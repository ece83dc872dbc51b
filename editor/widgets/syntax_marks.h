// The syntax check in the editor: the script is checked in idle time after
// every change, and the first error of each script section is marked, its
// line with a red mark in the gutter and its token with a red wavy
// underline; the mouse resting on either shows the message. F9 moves the
// caret to the next error and shows its message in a tip at the caret.
//
// The check starts kDelayMs after the last change and then works in slices
// of about half a millisecond between events, on the buffer in place, so no key
// ever waits for it, whatever the script's size; a newer change drops it and
// starts again. Meanwhile the marks of the last finished check follow their
// lines as lines are put in or taken out above them, in the same repaint as
// the change; a mark whose line changed is hidden until the next check says.
//
// F9 answers for the text as it is: when a check is waiting or under way, it
// finishes that check first (at once when it is short, else in slices of a
// few milliseconds, the window answering meanwhile, with the tip "Checking…"
// after kCheckingTipMs), then moves the caret and answers.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPoint>
#include <QString>
#include <QTimer>

// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "core/line_edits.h"
#include "language/syntax_check.h"

#include <memory>
#include <optional>
#include <vector>
#endif

class QWidget;

namespace scrivelle {

class ScriptEditor;

class SyntaxMarks : public QObject {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 200;
    // F9 during a check: how long it may hold the window at once, the
    // slices it then works in, and when the tip says it is checking.
    static constexpr int kF9AtOnceMs = 30;
    static constexpr int kF9SliceMs = 8;
    static constexpr int kCheckingTipMs = 100;

    // Checks the script of `editor`, which must outlive the marks.
    explicit SyntaxMarks(ScriptEditor* editor, QObject* parent = nullptr);
    ~SyntaxMarks() override;

    // The errors marked now, in the order of the text.
    const std::vector<gml::SyntaxError>& Errors() const { return errors_; }
    // A check of the current text is waiting or under way.
    bool Checking() const { return delay_.isActive() || check_ != nullptr; }
    // Finishes the pending check at once (at most for `budgetMs`); true when
    // the marks are then those of the current text.
    bool CheckNow(int budgetMs = 1 << 30);

    // The message shown for a point of the editor's viewport: on a marked
    // line's gutter, or on an underlined token. Empty elsewhere.
    QString MessageAt(QPoint viewportPoint) const;
    // F9: the caret to the next error after it (round to the first), its
    // message in a tip at the caret; "No syntax errors" there when there is
    // none. Returns the tip's text, or, when the answer waits for the check
    // of the current text, an empty text (AnswerWaiting() is true until the
    // answer comes).
    QString GoToNextError();
    bool AnswerWaiting() const { return answerWaiting_; }

    // The red mark's width in the gutter, and where a token's underline runs
    // (viewport x, from and to) on its line's row.
    static constexpr int kGutterMarkWidth = 4;
    std::pair<int, int> UnderlineSpan(const gml::SyntaxError& e) const;

signals:
    // The marks changed: a check finished with other errors than before, or
    // marks followed their lines or were hidden with an edit.
    void MarksChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void textChanged();
    void startCheck();
    void slice();
    void finish();
    void followLines(const LineEdits& edits);
    QString answer();
    void showTip(const QString& tip);
    void paintMarks(QWidget* overlay, const QRect& area);
    const gml::SyntaxError* errorAt(QPoint viewportPoint) const;

    class Overlay;
    // The editor may go first when both belong to one window.
    QPointer<ScriptEditor> editor_;
    QPointer<QWidget> overlay_;
    std::vector<gml::SyntaxError> errors_;
    std::unique_ptr<gml::SyntaxCheck> check_;
    QTimer delay_;
    QTimer slices_;
    bool answerWaiting_ = false; // F9 waits for the check
    QTimer checkingTip_;
};

} // namespace scrivelle

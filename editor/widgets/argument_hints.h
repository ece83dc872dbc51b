// The argument hint in the editor: while the caret stands in a call of a
// built-in function, a tip just above the caret's line shows the function's
// entry with the caret's argument in bold (language/argument_hint.h), in
// the same repaint as the key that brought the caret there.
//
// The tip goes when the caret leaves the call; on Escape, which then does
// nothing else; while an open completion popup's window covers its place;
// while the editor has not the focus of the active window; and while a
// selection is made with the mouse. Each time it comes back with the caret
// (after Escape, once the caret moves or the text changes).
//
// In the main window:
//   argumentHints_ = new ArgumentHints(SynEdit1, this);
//   argumentHints_->WatchPopups(completion_);
#pragma once

#include <QObject>
#include <QPointer>

// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "language/argument_hint.h"
#include "widgets/editor_hook.h"

#include <optional>
#endif

namespace scrivelle {

class CallTip;
class CompletionPopups;
class ScriptEditor;

class ArgumentHints : public QObject, public EditorHook {
    Q_OBJECT
public:
    // Hints for `editor`; the tip belongs to the editor.
    explicit ArgumentHints(ScriptEditor* editor, QObject* parent = nullptr);
    ~ArgumentHints() override;

    // The popups whose windows the tip makes way for.
    void WatchPopups(CompletionPopups* popups);

    CallTip* Tip() const;
    // The tip is on screen.
    bool Showing() const;

    // EditorHook: Escape, and the focus.
    bool charTyped(unsigned char c) override;
    void focusChanged(bool hasFocus) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows, moves or hides the tip as the editor stands now.
    void refresh();
    bool coveredByPopup(const QRect& tip) const;

    QPointer<ScriptEditor> editor_;
    QPointer<CompletionPopups> popups_;
    QPointer<CallTip> tip_;
    std::optional<gml::ArgumentHint> hint_;
    long textChanges_ = 0;
    Pos hintCaret_;               // where hint_ was found
    long hintTextChanges_ = -1;   // and after how many changes of the text
    struct Dismissal {
        Pos caret;
        long textChanges;
    };
    std::optional<Dismissal> dismissed_; // by Escape, until the caret or the text moves on
    bool mousePressed_ = false;          // the left button is down in the text
};

} // namespace scrivelle

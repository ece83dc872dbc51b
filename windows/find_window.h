// The "Find and Replace" window: modeless, over the main window, created at
// start-up and kept for the run; its texts, their drop-down lists of the
// run's last 16 texts and its options live as long as the run, nothing is
// stored.
//
// A search or Replace All runs in slices on this thread's event loop, about
// 20 ms each, so that keys and clicks are served between them; after 300 ms
// it shows its progress, and Escape or Close stops it with the script as it
// was (a Replace All changes the script only once it has found every
// match). A change of the script meanwhile stops it too. A pattern that
// proves too costly on a line stops it with that line named.
//
// While the window is open the status line tells how many matches the
// script (or the range "In selection" keeps to) holds, counted in slices in
// the background, and every match in view gets a soft background. Typing in
// "Find what:" selects the first match from where the search began and
// brings it into view; Escape then gives back the caret and the view as they
// were. The window moves aside when it would cover the match it found.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifndef Q_MOC_RUN
#include "core/coords.h"
#include "core/selection_mode.h"
#include "search/find_commands.h"

#include <memory>
#include <optional>
#include <string>
#endif

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace scrivelle {

class MatchHighlight;
class ScriptEditor;

class FindWindow : public QWidget {
    Q_OBJECT
public:
    // The window over `owner` (the main window), working on `editor`.
    FindWindow(ScriptEditor* editor, QWidget* owner);
    ~FindWindow() override;

    // Ctrl+H: shows the window with "Find what:" holding the selection
    // within one line, else the word at the caret, else the last search
    // text, all selected, and the focus there; "In selection" is ticked
    // when the selection spans more than one line.
    void open();
    // F3 and Shift+F3: the next or previous match from the caret; with no
    // search text yet, open().
    void find(bool forward);
    // Stops what runs, leaving the script as it was.
    void stop();
    // Moves the window aside when it covers the caret's line (after Go to
    // line), leaving a line's room around it.
    void keepOffCaretLine();

    bool running() const { return job_ != nullptr; }
    bool counting() const { return count_ != nullptr; }
    // How long a search runs before it shows its progress (ms), and how
    // long one slice works (ms); for tests.
    void setProgressDelay(int ms) { progressDelay_ = ms; }
    void setSliceTime(int ms) { sliceTime_ = ms; }
    MatchHighlight* highlight() const { return highlight_; }

    // The two boxes are the line edits of their drop-down lists.
    QLineEdit* FindWhat = nullptr;
    QLineEdit* ReplaceWith = nullptr;
    QComboBox* FindWhatList = nullptr;
    QComboBox* ReplaceWithList = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QCheckBox* RegularExpression = nullptr;
    QCheckBox* InSelection = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* FindPreviousButton = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* Status = nullptr;
    QLabel* Count = nullptr; // on the status line, right: "12 matches"
    QProgressBar* Progress = nullptr;

    // How many texts each drop-down list keeps.
    static constexpr int kHistory = 16;

signals:
    // A search or Replace All has ended (found, not found, replaced or
    // stopped).
    void finished();
    // The count on the status line is up to date.
    void counted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Job;
    struct CountJob;
    // Where the caret, the selection and the view stood when the search
    // began, for incremental search and Escape.
    struct Origin {
        Pos caret, anchor;
        SelectionMode mode = SelectionMode::Normal;
        LineNo topLine;
        DisplayCol leftColumn;
    };

    // The matcher for the boxes' text and options, or nothing with the
    // reason to show in `why`.
    std::unique_ptr<search::Matcher> build(QString& why) const;
    // The same, the reason shown.
    std::unique_ptr<search::Matcher> matcher();
    // The same without a word on the status line: nothing for no text, a
    // text outside the code page or a pattern that does not compile.
    std::shared_ptr<search::Matcher> quietMatcher() const;
    search::SearchRange range() const;
    void start(std::unique_ptr<Job> job);
    void slice();
    void end(const QString& status);
    // What Replace and Replace All start with: with a search text, a run
    // under way stops, both texts join their lists, and the matcher comes
    // (nothing with the reason shown); with none, nothing happens.
    std::unique_ptr<search::Matcher> replaceMatcher();
    void replaceOne();
    void replaceAll();
    void textChanged();
    void selectionChanged();
    void keyDown(QKeyEvent* e, bool& handled);

    // The count and the backgrounds follow the search text and options.
    void searchChanged();
    void startCount();
    void countSlice();
    void showCount(const QString& text);
    // Incremental search: the first match from the origin.
    void typed();
    void takeOrigin();
    void restoreOrigin();
    void inSelectionToggled(bool on);
    // Moves the window aside when it covers the cells from `from` to `to` (one line).
    void keepOff(Pos from, Pos to);
    void remember(QComboBox* list);

    // The editor goes before this window when the main window ends.
    QPointer<ScriptEditor> editor_;
    QWidget* owner_;
    MatchHighlight* highlight_ = nullptr;
    std::unique_ptr<Job> job_;
    std::unique_ptr<CountJob> count_;
    QTimer sliceTimer_;
    QTimer countTimer_;
    QTimer recount_; // a moment after a change of the script
    int progressDelay_ = 300;
    int sliceTime_ = 20;
    bool placed_ = false;
    bool applying_ = false;
    bool remembering_ = false;
    std::optional<search::SearchRange> range_; // "In selection": the range it keeps to
    std::shared_ptr<search::Matcher> live_;    // the boxes' search, for the count and the backgrounds
    Origin origin_;
    bool moved_ = false; // incremental search moved the selection from the origin
    // The caret and the selection as the editor last showed them: a change
    // of the view alone (a scroll) leaves them as they are.
    struct Selection {
        Pos caret, anchor;
        SelectionMode mode = SelectionMode::Normal;
        bool operator==(const Selection&) const = default;
    };
    Selection seen_;
};

} // namespace scrivelle

// The "Find and Replace" window: modeless, over the main window, created at
// start-up and kept for the run; its texts and options live as long as the
// run, nothing is stored.
//
// A search or Replace All runs in slices on this thread's event loop, a few
// milliseconds each, so that keys and clicks are served between them; after
// 300 ms it shows its progress, and Escape or Close stops it with the script
// as it was (a Replace All changes the script only once it has found every
// match). A change of the script meanwhile stops it too.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QPointer>
#include <QWidget>

#ifndef Q_MOC_RUN
#include "search/find_commands.h"

#include <memory>
#include <optional>
#include <string>
#endif

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace scrivelle {

class ScriptEditor;

class FindWindow : public QWidget {
    Q_OBJECT
public:
    // The window over `owner` (the main window), working on `editor`.
    FindWindow(ScriptEditor* editor, QWidget* owner);
    ~FindWindow() override;

    // Ctrl+H: shows the window with "Find what:" holding the selection
    // within one line, else the word at the caret, else the last search
    // text, all selected, and the focus there.
    void open();
    // F3 and Shift+F3: the next or previous match from the caret; with no
    // search text yet, open().
    void find(bool forward);
    // Stops what runs, leaving the script as it was.
    void stop();

    bool running() const { return job_ != nullptr; }
    // How long a search runs before it shows its progress (ms), and how
    // long one slice works (ms); for tests.
    void setProgressDelay(int ms) { progressDelay_ = ms; }
    void setSliceTime(int ms) { sliceTime_ = ms; }

    QLineEdit* FindWhat = nullptr;
    QLineEdit* ReplaceWith = nullptr;
    QCheckBox* MatchCase = nullptr;
    QCheckBox* WholeWord = nullptr;
    QCheckBox* RegularExpression = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* FindPreviousButton = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* Status = nullptr;
    QProgressBar* Progress = nullptr;

signals:
    // A search or Replace All has ended (found, not found, replaced or
    // stopped).
    void finished();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Job;
    // The matcher for the boxes' text and options, or nothing with the
    // reason shown.
    std::unique_ptr<search::Matcher> matcher();
    void start(std::unique_ptr<Job> job);
    void slice();
    void end(const QString& status);
    void showOver();
    void replaceOne();
    void replaceAll();
    void scriptChanged();

    // The editor goes before this window when the main window ends.
    QPointer<ScriptEditor> editor_;
    QWidget* owner_;
    std::unique_ptr<Job> job_;
    QTimer sliceTimer_;
    int progressDelay_ = 300;
    int sliceTime_ = 20;
    bool placed_ = false;
    bool applying_ = false;
};

} // namespace scrivelle

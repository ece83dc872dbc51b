// The main window: the editor above an empty status bar. It loads the script
// while it is created and writes it back whenever it closes.
#pragma once

#include <QMainWindow>

class QStatusBar;

namespace scrivelle {

class CompletionPopups;
class GmlStyler;
class ScriptEditor;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);

    // The start-up handler: loads the script (argument 1) into the editor.
    // A failure propagates to the caller, which shows it.
    void FormCreate();

    // Shows the window centred on the screen at its outer size of 696 by 480,
    // the editor holding the focus.
    void showCentred();

    ScriptEditor* SynEdit1 = nullptr;
    GmlStyler* SynGeneralSyn1 = nullptr;
    // SynCompletionProposal1 and SynCompletionProposal2, with their windows.
    CompletionPopups* completion_ = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The close handler: writes the whole text to the script path. Throws
    // when the write fails.
    void FormClose();
    // Without a script path: asks whether to save, and where. Returns false
    // when the window is to stay open.
    bool closeWithoutScriptPath();
    // The start-up adjustment of the completion popups; they have none yet.
    void adjustCompletionAtStartup();
    void fitOuterSize();

    bool outerSizeFitted_ = false;
};

} // namespace scrivelle

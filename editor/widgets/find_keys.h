// The keys of Find and Go to line in the editor: Ctrl+H, F3, Shift+F3 and
// Ctrl+L. None is in the editor's key table or a popup's shortcut; each is
// taken before the popups and the editor see it, as a popup's shortcut is:
// its character reaches neither, an open popup closes without completing
// and a pending opening ends. Then the key's signal goes out.
//
// It watches the editor's key presses through an event filter, which must be
// installed after the popups' own (the one installed last sees keys first):
// create it after CompletionPopups.
#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace scrivelle {

class CompletionPopups;
class ScriptEditor;

class FindKeys : public QObject {
    Q_OBJECT
public:
    enum class Key { None, FindReplace, FindNext, FindPrevious, GoToLine };
    FindKeys(ScriptEditor* editor, CompletionPopups* popups, QObject* parent = nullptr);
    ~FindKeys() override;

    static Key KeyOf(const QKeyEvent& event);

signals:
    void findReplace();  // Ctrl+H
    void findNext();     // F3
    void findPrevious(); // Shift+F3
    void goToLine();     // Ctrl+L

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<ScriptEditor> editor_;
    QPointer<CompletionPopups> popups_;
};

} // namespace scrivelle

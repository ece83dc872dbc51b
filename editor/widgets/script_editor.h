// The script editor on screen: a scroll area that draws an EditorState and
// turns keys and mouse actions into the core's commands.
//
// Every change of the state comes in through one entry, Dispatch: keys,
// typed characters, mouse edits and drags, the completion popups, and the
// program's own commands and loads. After each it checks the state (in builds
// with assertions), repaints only the lines that the change touched, keeps
// the core's idea of the view (top line, visible lines, left column, visible
// columns) current and scrolls the caret into view.
#pragma once

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "core/command_keys.h"
#include "core/commands.h"
#include "core/editor_state.h"
#include "widgets/glyph_cache.h"
#include "core/line_styler.h"
#include "widgets/qt_clipboard.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>
#endif

namespace scrivelle {

class EditorHook;
class ScrollHint;

class ScriptEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget* parent = nullptr);
    ~ScriptEditor() override;

    const EditorState& State() const { return state_; }
    // For the styler alone, which keeps its line states in the document:
    // writing them is no change of the text. Everything else changes the
    // state through Dispatch.
    EditorState& StateForStyler() { return state_; }

    // How the view follows a change: it scrolls the caret into view, stays
    // where it is, or, when the change changed nothing, is not touched.
    enum class Follow { Caret, Stay, Nothing };
    // The one entry: runs `change` over the editor's state (a function of the
    // core, a completion step, the "Applies to" wrap, a load), checks the
    // state in builds with assertions, then repaints what changed, updates
    // the scroll bars and follows as the change says. When the change fails,
    // what it changed is shown, the view stays and the failure goes on.
    void Dispatch(const std::function<Follow(EditorState&)>& change);
    // The same for a change that always lets the view follow the same way.
    void Apply(const std::function<void(EditorState&)>& change, Follow follow = Follow::Caret);

    // The operations that the program's handlers use.
    void LoadScriptFile(const std::string& path);
    void SaveScriptFile(const std::string& path) const;
    std::string WholeText() const;
    CharIndex SelectionStart() const;
    void SelectionStart(CharIndex index);
    void ReplaceSelection(std::string_view text);
    void Undo();
    void Redo();
    void CutSelection();
    void CopySelection();
    void PasteClipboard();
    // Gives the editor the keyboard focus, or the popup that registered
    // itself with SetFocusTarget while it is showing.
    void FocusEditor();

    // Carries out a command of the key table, or types a character, as the
    // keyboard does (hooks included).
    void ExecuteCommand(Command c);
    void TypeChar(unsigned char c);

    // For the completion popups.
    void SetFocusTarget(QWidget* popup) { focusTarget_ = popup; }
    void AddHook(EditorHook* hook);
    void RemoveHook(EditorHook* hook);
    void SetCaretAlwaysShown(bool shown);
    // The top-left corner of the caret's cell on the screen.
    QPoint CaretScreenPosition() const;

    // The look of the text; the editor does not own the styler.
    void SetLineStyler(LineStyler* styler);
    // The clipboard used by copy, cut and paste (the system's by default).
    void SetClipboard(ClipboardPort* clipboard) { clipboard_ = clipboard; }

    // While TextChanged is emitted: how the lines moved, and which changed,
    // in the change it reports.
    const LineEdits& LastLineEdits() const { return lastLineEdits_; }

    // Geometry, in viewport coordinates.
    int LineHeight() const { return glyphs_.lineHeight(); }
    int CharWidth() const { return glyphs_.cellWidth(); }
    int GutterWidth() const { return gutterWidth_; }
    int TextOrigin() const { return gutterWidth_ + 2; } // x of display column leftColumn
    int RightEdgeX() const;
    QPoint CellTopLeft(Pos p) const;
    // The caret position for a click at `point`: the nearest character
    // boundary on the line under it, beyond the line's end as well.
    Pos PositionAt(QPoint point) const;

signals:
    // After every change of text, caret, selection or view.
    void Changed();
    // After every change of the text, before Changed.
    void TextChanged();
    // One of the program's own command keys (command_keys.h) was pressed in
    // the editor: the hooks have seen it (an open popup has closed, a
    // pending opening ended); its command is the receiver's to run.
    void CommandKeyPressed(ProgramCommand command);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Snapshot {
        Pos caret, anchor;
        SelectionMode mode = SelectionMode::Normal;
        bool insertMode = true;
        LineNo topLine;
        DisplayCol leftColumn;
        int lineCount = 0;
    };

    Ports ports() const;
    void stateChanged(bool scrollToCaret);
    void updateFonts();
    void updateViewSize();
    void updateScrollBars();
    // Scrolls the caret into view (the core's rule) and moves the bars.
    void ensureCaretVisible();
    void repaintChanges(std::optional<LineNo> changedFrom);
    void updateLines(LineNo from, LineNo to);
    Snapshot snapshot() const;
    void restartBlink();
    void showScrollHint();

    // Painting (editor_paint.cpp).
    void paintGutter(QPainter& p, int row, LineNo line);
    void paintText(QPainter& p, int row, LineNo line);
    void paintCaret(QPainter& p);

    // Mouse (editor_mouse.cpp).
    bool insideSelection(QPoint point) const;
    Pos cellAt(QPoint point) const;
    void dragScrollTick();
    void updateCursorShape(QPoint point);

    EditorState state_;
    GlyphCache glyphs_;
    QFont gutterFont_;
    int gutterWidth_ = 32;
    int gutterCharWidth_ = 7;

    LineStyler defaultStyler_;
    LineStyler* styler_ = &defaultStyler_;
    std::vector<StyledToken> tokens_;

    QtClipboard systemClipboard_;
    ClipboardPort* clipboard_ = &systemClipboard_;
    QPointer<QWidget> focusTarget_;
    std::vector<EditorHook*> hooks_;

    Snapshot shown_;
    LineEdits lastLineEdits_;
    bool syncingBars_ = false;

    QTimer blinkTimer_;
    bool caretOn_ = true;
    bool caretAlwaysShown_ = false;

    QTimer dragScrollTimer_;
    bool selecting_ = false;      // a mouse selection is being dragged
    bool dragPending_ = false;    // pressed inside the selection
    bool draggingText_ = false;   // moving the selection with the mouse
    QPoint pressPoint_;
    QPoint lastMousePoint_;
    std::optional<Pos> dropPos_;
    int wheelRemainder_ = 0;
    int hWheelRemainder_ = 0;

    ScrollHint* scrollHint_ = nullptr;
};

} // namespace scrivelle

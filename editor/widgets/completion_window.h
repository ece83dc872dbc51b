// The window in which a completion popup shows its list: a title strip over
// rows of entries with a vertical scroll bar, inside a sizing frame whose
// height snaps to whole rows. It stays above the other windows as a tool
// window without a task-bar entry and never takes the focus, so the editor
// keeps drawing its caret and the main window keeps its active look; the
// keyboard reaches the popup through the editor (CompletionPopups).
//
// The window draws what the state machine holds for its popup and passes
// the mouse, the wheel, the scroll bar and its size on to the machine; after
// each such input it emits acted() so that its owner can bring the rest of
// the program up to date.
#pragma once

#include <QFont>
#include <QWidget>

#ifndef Q_MOC_RUN
#include "core/completion.h"
#include "core/completion_placement.h"
#endif

class QScrollBar;

namespace scrivelle {

class CompletionWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrame = 4;      // thickness of the sizing frame
    static constexpr int kMargin = 2;     // left of each entry's text
    static constexpr int kStartWidth = 260;

    // A hidden window for `popup` of `machine`, above `owner`.
    CompletionWindow(CompletionMachine& machine, Popup popup, QWidget* owner = nullptr);

    // Shows the window at screen point `at`, the bottom of the caret's line
    // under the left edge of its cell, in the size kept from the last time,
    // moved as far as needed to stay on the desktop.
    void openAt(QPoint at, int lineHeight);
    // Keeps the size for the next opening and hides.
    void closePopup();
    // Keeps the present size for the next opening.
    void keepSize() { nextWidth_ = width(); }
    // Shows the machine's present list, selection and top row.
    void refresh();

    PopupMetrics metrics() const;
    int nextWidth() const { return nextWidth_; }
    QRect listRect() const;
    QScrollBar* scrollBar() const { return bar_; }
    const QFont& entryFont() const { return font_; }
    const QFont& titleFont() const { return titleFont_; }
    // The desktop: all screens together, measured from 0.
    static QSize desktopSize();

signals:
    void acted();
    // A double click with the left button on a row: completing with it
    // changes the editor, which its owner runs through the editor's entry.
    void rowDoubleClicked(int visibleRow);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    // The wheel over the scroll bar moves the selection too, as over the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowHeight() const;
    int titleHeight() const;
    int scrollBarWidth() const;
    unsigned edgesAt(QPoint p) const;
    int visibleRowAt(QPoint p) const; // -1 outside the list
    void layoutScrollBar();
    void syncScrollBar();
    void updateCursor(QPoint p);

    CompletionMachine& machine_;
    const Popup popup_;
    QFont font_;
    QFont titleFont_;
    QScrollBar* bar_ = nullptr;
    int nextWidth_ = kStartWidth;
    bool syncing_ = false;

    unsigned dragEdges_ = 0;
    QPoint dragStart_;
    PopupRect dragFrom_;
};

} // namespace scrivelle

// The small window of the argument hint: a function's entry on one line,
// with the parameter of the caret's argument in bold, or the whole entry in
// the error colour. It floats above the editor as a tip: it never takes the
// focus, a key or the mouse, and the main window keeps its active look.
#pragma once

#include <QString>
#include <QWidget>

namespace scrivelle {

class CallTip : public QWidget {
    Q_OBJECT
public:
    explicit CallTip(QWidget* owner);

    // The entry, with characters from .. to (offsets, to not included) in
    // bold; `error`: all of it in the error colour, nothing bold.
    void setHint(const QString& entry, int markFrom, int markTo, bool error);

    QString entry() const { return entry_; }
    // The bold part, empty for none.
    QString marked() const { return entry_.mid(markFrom_, markTo_ - markFrom_); }
    bool error() const { return error_; }
    // Where the bold part runs, in the tip's own x.
    std::pair<int, int> markedSpan() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static constexpr int kPadding = 3;
    QFont boldFont() const;

    QString entry_;
    int markFrom_ = 0;
    int markTo_ = 0;
    bool error_ = false;
};

} // namespace scrivelle

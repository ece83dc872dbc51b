// The command bar along the top of the main window: a container of bands
// that sit in rows 26 pixels high. Each band has a grip at its left edge by
// which the user drags it to another place in the bar. The bar's height is
// fixed: a hidden band leaves its row empty.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <vector>

namespace scrivelle {

class ControlBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 26;
    static constexpr int kFirstRowTop = 2;
    // The room left of each band that its grip takes.
    static constexpr int kGripWidth = 11;

    ControlBar(QWidget* parent, int height);

    // Takes `band` into the bar, its top-left corner at `place`; the place's
    // top picks the row.
    void addBand(QWidget* band, QPoint place);

    int rowCount() const;
    // The row that a band of the bar sits in, 0 for the top one.
    int rowOf(const QWidget* band) const;
    // Where the band's grip is drawn and can be taken, in the bar.
    QRect gripRect(const QWidget* band) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    struct Place {
        QWidget* band;
        QPoint at;
    };

    static int rowTop(int row) { return kFirstRowTop + row * kRowHeight; }
    int rowAt(int y) const;
    QWidget* gripAt(QPoint p) const;
    // The band's span in its row, its grip included.
    static int spanLeft(const QWidget* band) { return band->x() - kGripWidth; }
    static int spanRight(const QWidget* band) { return band->geometry().right() + 1; }
    bool overlaps(const QWidget* a, const QWidget* b) const;
    int clampedLeft(const QWidget* band, int left) const;
    // Puts the dragged band at (left, row): bands it covers in a row it was
    // dragged into change places with it; bands it covers in its own row
    // move aside.
    void dragTo(int left, int row);
    // A band that appears again where another has moved meanwhile goes to an
    // empty row, or beside the other.
    void settle(QWidget* band);

    int height_;
    std::vector<QWidget*> bands_;
    QWidget* dragged_ = nullptr;
    int grabX_ = 0;
    int startRow_ = 0;
    std::vector<Place> before_; // every band's place when the drag began
};

} // namespace scrivelle

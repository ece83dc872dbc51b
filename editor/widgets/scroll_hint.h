// The small tip that tells the top line while the vertical scroll thumb is
// dragged.
#pragma once

#include <QLabel>

namespace scrivelle {

class ScrollHint : public QLabel {
    Q_OBJECT
public:
    explicit ScrollHint(QWidget* owner);
    // Shows "Top Line: n" with its right edge at `globalRight`, centred on
    // `globalY`.
    void showTopLine(int line, QPoint globalRightCentre);
};

} // namespace scrivelle

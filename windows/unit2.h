// The about window, created hidden at start-up.
#pragma once

#include <QWidget>

namespace scrivelle {

class Form2 : public QWidget {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);
};

} // namespace scrivelle

// The help window of "Help contents": the keys of the editor, of Find and
// Go to line, of the two completion popups and of the "Applies to" bar, and
// what the argument tip and the bracket colours mean.
// Created hidden at start-up; closing it only hides it.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace scrivelle {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window and brings it to the front, without blocking the
    // main window.
    void showHelp();

    // The help text, as HTML.
    static QString HelpText();

    QTextBrowser* Text = nullptr;
};

} // namespace scrivelle

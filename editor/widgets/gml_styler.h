// The GML highlighting rules as the editor's line styler: keeps the line-end
// states of the editor's buffer current (lines below the view in idle time)
// and hands out each drawn line's tokens with their attributes.
#pragma once

#include <QObject>
#include <QTimer>

// moc cannot parse the C++20 standard headers that the core pulls in.
#ifndef Q_MOC_RUN
#include "core/highlight_line_states.h"
#include "core/highlight_syntax.h"
#include "core/highlighter.h"
#include "core/line_styler.h"
#endif

namespace scrivelle {

class GmlStyler : public QObject, public LineStyler {
    Q_OBJECT
public:
    // Styles the lines of `state`, which must outlive the styler.
    explicit GmlStyler(EditorState& state, QObject* parent = nullptr);

    void linesChanged(EditorState& state, LineNo from) override;
    void tokens(EditorState& state, LineNo n, int upTo, std::vector<StyledToken>& out) override;
    const SyntaxPort* syntax() const override { return &syntax_; }
    bool startsInComment(EditorState& state, LineNo n) override;

    LineStates& lineStates() { return states_; }

private:
    void idleWork();

    Highlighter highlighter_;
    LineStates states_;
    HighlightSyntax syntax_;
    std::vector<Token> raw_;
    QTimer idle_;
};

} // namespace scrivelle

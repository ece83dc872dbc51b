// The bracket beside the caret and its partner: found again after every
// change of the caret or the text, so that they are drawn in the same
// repaint as the change.
#include "widgets/script_editor.h"

namespace scrivelle {

void ScriptEditor::updateBrackets()
{
    std::optional<gml::BracketPartner> now;
    if (!state_.lines().empty()) {
        now = gml::FindBracketPartner(state_.lines(), state_.caret, [this](LineNo n) { return StartsInComment(n); });
        // Whether a partner lies further away, nobody can tell: no colour.
        if (now && now->found == gml::BracketPartner::Found::TooFar) now.reset();
    }
    if (now == brackets_) return;
    const auto repaint = [this](const std::optional<gml::BracketPartner>& b) {
        if (!b) return;
        updateLines(b->bracket.line, b->bracket.line);
        if (b->found == gml::BracketPartner::Found::Partner) updateLines(b->partner.line, b->partner.line);
    };
    repaint(brackets_);
    brackets_ = now;
    repaint(brackets_);
}

} // namespace scrivelle

#include "widgets/gml_styler.h"

#include <chrono>

namespace scrivelle {

namespace {

// Tokens of a line are cut this far past the last drawn byte. Only an
// identifier run can reach further, and a run that long is no keyword
// either way, so the drawn part looks exactly as with the whole line.
constexpr int kLookAhead = 4096;

} // namespace

GmlStyler::GmlStyler(EditorState& state, QObject* parent)
    : QObject(parent), states_(state.doc), syntax_(highlighter_, &states_)
{
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, &GmlStyler::idleWork);
}

void GmlStyler::linesChanged(EditorState&, LineNo from)
{
    states_.edited(from);
    if (!states_.complete()) idle_.start();
}

void GmlStyler::idleWork()
{
    // Slices short enough that a key pressed meanwhile hardly waits.
    using namespace std::chrono_literals;
    if (!states_.workFor(500us)) idle_.stop();
}

void GmlStyler::tokens(EditorState& state, LineNo n, int upTo, std::vector<StyledToken>& out)
{
    out.clear();
    std::string_view text = state.lines().text(n);
    if (static_cast<long long>(text.size()) > static_cast<long long>(upTo) + kLookAhead)
        text = text.substr(0, static_cast<std::size_t>(upTo) + kLookAhead);
    highlighter_.tokenize(text, states_.startState(n), raw_);
    for (const Token& t : raw_) {
        if (t.start >= upTo) break;
        out.push_back({t.start, t.length, &highlighter_.attribute(t.kind)});
    }
}

bool GmlStyler::startsInComment(EditorState&, LineNo n) { return states_.startState(n) == LineState::BlockComment; }

} // namespace scrivelle

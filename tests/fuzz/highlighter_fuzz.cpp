// The highlighter: any line from any start state is cut into tokens of at
// least one character that cover it without gaps up to its end or its first
// NUL; and the line-end states that LineStates keeps lazily always agree with
// a full pass of the tokenizer over the text, whatever edits, syncs and
// slices of idle work come in between; and the state stays sound.
//
// The first byte chooses the part: the rest is either one line to tokenize,
// or a script of line edits and state queries.
#include "fuzz_input.h"

#include "core/editor_state.h"
#include "core/highlight_line_states.h"
#include "core/highlighter.h"
#include "../unit/raw_lines.h"

#include <vector>

using namespace scrivelle;
using fuzz::Input;

namespace {

const Highlighter& GmlHighlighter()
{
    static const Highlighter h;
    return h;
}

std::string_view StateName(LineState s) { return s == LineState::Normal ? "normal" : "comment"; }

// Tokenizes and checks the tokens; returns the line-end state.
LineState CheckedTokenize(std::string_view line, LineState start)
{
    const Highlighter& h = GmlHighlighter();
    std::vector<Token> tokens;
    const LineState end = h.tokenize(line, start, tokens);
    const std::size_t nul = line.find('\0');
    const int covered = static_cast<int>(nul == std::string_view::npos ? line.size() : nul);
    int at = 0;
    for (const Token& t : tokens) {
        FUZZ_CHECK(t.start == at, "token at " + std::to_string(t.start) + ", expected " + std::to_string(at) +
                                      " in " + fuzz::Shown(line));
        FUZZ_CHECK(t.length >= 1, "empty token at " + std::to_string(at) + " in " + fuzz::Shown(line));
        FUZZ_CHECK(static_cast<int>(t.kind) < kTokenKindCount && t.kind != TokenKind::Preprocessor);
        at = t.end();
    }
    FUZZ_CHECK(at == covered, "tokens end at " + std::to_string(at) + ", the line at " + std::to_string(covered) +
                                  ": " + fuzz::Shown(line));
    FUZZ_CHECK(end == h.endState(line, start), "tokenize and endState differ from " + std::string(StateName(start)) +
                                                   " on " + fuzz::Shown(line));

    // Inside a block comment, a line without "*/" before its NUL is one
    // comment token and stays inside; an empty one yields no token at all.
    const std::string_view text = line.substr(0, static_cast<std::size_t>(covered));
    if (start == LineState::BlockComment && text.find("*/") == std::string_view::npos) {
        FUZZ_CHECK(end == LineState::BlockComment);
        FUZZ_CHECK(tokens.size() == (text.empty() ? 0u : 1u));
        if (!tokens.empty()) FUZZ_CHECK(tokens[0].kind == TokenKind::Comment);
    }
    // The "//" of a line comment hides the rest of the line.
    if (!tokens.empty() && tokens.back().kind == TokenKind::Comment && start == LineState::Normal &&
        text.substr(static_cast<std::size_t>(tokens.back().start), 2) == "//") {
        FUZZ_CHECK(end == LineState::Normal);
    }
    return end;
}

// Text made of the pieces that matter to the states, with a few others.
std::string StateText(Input& in)
{
    static constexpr std::string_view kPieces[] = {"/*", "*/", "//", "/", "*", "'", "a", " ", "x'y", std::string_view("\0", 1),
                                                   "#", "\t", "**/", "/*/", "''", "\xE9"};
    std::string text;
    const int n = in.range(0, 7);
    for (int i = 0; i < n; ++i) text += kPieces[in.byte() % std::size(kPieces)];
    return text;
}

// The states a full pass of the tokenizer gives: ends[n] is the state after
// line n (ends[0] is the start of line 1).
std::vector<LineState> FullPass(const LineBuffer& lines)
{
    std::vector<LineState> ends{LineState::Normal};
    for (int n = 1; n <= lines.count(); ++n) ends.push_back(CheckedTokenize(lines.text(LineNo(n)), ends.back()));
    return ends;
}

void CheckLine(LineStates& states, const LineBuffer& lines, int n)
{
    const std::vector<LineState> ends = FullPass(lines);
    const int count = lines.count();
    const auto expectEnd = [&](int k) { return ends[static_cast<std::size_t>(std::clamp(k, 0, count))]; };
    FUZZ_CHECK(states.startState(LineNo(n)) == (n <= 1 ? LineState::Normal : expectEnd(n - 1)),
               "start state of line " + std::to_string(n) + " of " + std::to_string(count));
    FUZZ_CHECK(states.endState(LineNo(n)) == (n < 1 ? LineState::Normal : expectEnd(n)),
               "end state of line " + std::to_string(n) + " of " + std::to_string(count));
}

void RunStates(Input& in)
{
    constexpr int kMaxLines = 60;
    EditorState s;
    LineStates states(s.doc);
    const int initial = in.range(0, 12);
    for (int i = 0; i < initial; ++i) RawLines::insertLine(s.doc, LineNo(i + 1), StateText(in));
    // Every edit notes itself in the document's changed range, which either
    // waits there for the next use of the states or is taken at once and
    // passed on, as the view does after a command.
    const auto edited = [&] {
        if (in.flag()) return;
        if (const auto from = s.doc.takeChangedFrom()) states.edited(*from);
    };
    // Every use of the states first hears of the edits made before it.
    const auto use = [&] {
        if (s.doc.changedFrom()) states.sync(s);
    };
    use();

    int steps = 0;
    while (!in.done() && steps++ < 200) {
        const int count = s.lines().count();
        switch (in.byte() % 9) {
        case 0:
            if (count > 0) {
                const int n = in.range(1, count);
                RawLines::setLine(s.doc, LineNo(n), StateText(in));
                edited();
            }
            break;
        case 1:
            if (count < kMaxLines) {
                const int n = in.range(1, count + 1);
                RawLines::insertLine(s.doc, LineNo(n), StateText(in));
                edited();
            }
            break;
        case 2:
            if (count > 0) {
                const int n = in.range(1, count);
                const int howMany = in.range(1, std::min(3, count - n + 1));
                RawLines::eraseLines(s.doc, LineNo(n), howMany);
                edited();
            }
            break;
        case 3:
            if (in.flag()) {
                RawLines::clear(s.doc);
                edited();
            } else {
                use();
            }
            break;
        case 4:
            use();
            states.work(in.range(1, 8));
            break;
        case 5:
            use();
            states.ensure(LineNo(in.range(0, count + 2)));
            break;
        case 6:
        case 7:
            use();
            CheckLine(states, s.lines(), in.range(0, count + 2));
            break;
        case 8:
            // A line set to the bytes it already holds.
            if (count > 0) {
                const int n = in.range(1, count);
                const std::string same(s.lines().text(LineNo(n)));
                RawLines::setLine(s.doc, LineNo(n), same);
                edited();
            }
            break;
        }
        use();
        s.checkInvariant();
        FUZZ_CHECK(states.frontier().v >= 1 && states.frontier().v <= s.lines().count() + 1);
    }

    // Finally every line, once lazily from wherever the frontier stands and
    // once after the idle work has run to the end.
    use();
    const std::vector<LineState> ends = FullPass(s.lines());
    for (int n = s.lines().count(); n >= 1; n -= 3)
        FUZZ_CHECK(states.endState(LineNo(n)) == ends[static_cast<std::size_t>(n)], "end state of line " + std::to_string(n));
    while (states.work(in.range(1, 16))) {
    }
    FUZZ_CHECK(states.complete());
    for (int n = 1; n <= s.lines().count(); ++n) {
        FUZZ_CHECK(states.startState(LineNo(n)) == ends[static_cast<std::size_t>(n - 1)],
                   "start state of line " + std::to_string(n));
        FUZZ_CHECK(StartStateByFullPass(s.lines(), LineNo(n)) == ends[static_cast<std::size_t>(n - 1)]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    if (data[0] & 1) {
        Input in(data + 1, size - 1);
        RunStates(in);
    } else {
        const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
        CheckedTokenize(line, (data[0] & 2) ? LineState::BlockComment : LineState::Normal);
    }
    return 0;
}

// The helpers that read GML around the caret, at every caret position of
// any text: the bracket beside the caret is a bracket character in code, its
// partner one of the other side, and the partner's partner is the bracket
// again (within the same bound); the call the caret stands in names a name
// before a "(" that comes before the caret; the argument hint's marked part
// lies inside its entry, and nothing is marked past the count.
//
// The first byte chooses the search's bound (a few lines, or the program's);
// the rest is the text, its lines parted by line feeds.
#include "fuzz_input.h"

#include "core/highlight_scan.h"
#include "core/line_buffer.h"
#include "language/argument_hint.h"
#include "language/bracket_partner.h"

#include <vector>

using namespace scrivelle;
using gml::BracketPartner;

namespace {

std::string At(Pos p) { return std::to_string(p.line.v) + ":" + std::to_string(p.col.v); }

char Mirror(char c)
{
    switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    default: return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const int bound = in.flag() ? gml::kBracketSearchLines : in.range(1, 8);
    const std::string_view text(reinterpret_cast<const char*>(data) + (size - in.left()), in.left());

    LineBuffer lines;
    std::size_t from = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', from);
        lines.insert(LineNo(lines.count() + 1), text.substr(from, lf == std::string_view::npos ? text.size() - from : lf - from));
        if (lf == std::string_view::npos) break;
        from = lf + 1;
    }
    // Where each line starts, as the highlighter's line-end states say.
    std::vector<bool> inComment(static_cast<std::size_t>(lines.count()) + 2, false);
    LineState state = LineState::Normal;
    for (int n = 1; n <= lines.count(); ++n) {
        inComment[static_cast<std::size_t>(n)] = state == LineState::BlockComment;
        state = ScanEndState(lines.text(LineNo(n)), state);
    }
    const gml::StartsInComment starts = [&](LineNo n) { return inComment[static_cast<std::size_t>(n.v)]; };

    int carets = 0;
    for (int n = 1; n <= lines.count() && carets < 3000; ++n) {
        const std::string_view line = lines.text(LineNo(n));
        for (int col = 1; col <= static_cast<int>(line.size()) + 1 && carets < 3000; ++col, ++carets) {
            const Pos caret{LineNo(n), ColNo(col)};

            if (const auto b = gml::FindBracketPartner(lines, caret, starts, bound)) {
                FUZZ_CHECK(b->bracket.line == caret.line && (b->bracket.col == caret.col - 1 || b->bracket.col == caret.col),
                           "bracket " + At(b->bracket) + " for the caret " + At(caret));
                const char mine = line[static_cast<std::size_t>(b->bracket.col.offset())];
                FUZZ_CHECK(Mirror(mine) != 0, "not a bracket at " + At(b->bracket));
                if (b->found == BracketPartner::Found::Partner) {
                    const std::string_view there = lines.text(b->partner.line).substr(
                        static_cast<std::size_t>(b->partner.col.offset()), static_cast<std::size_t>(b->partnerLength));
                    const bool opener = mine == '(' || mine == '[' || mine == '{';
                    FUZZ_CHECK(there == std::string(1, Mirror(mine)) || (mine == '{' && there == "end") ||
                                   (mine == '}' && there == "begin"),
                               "partner " + fuzz::Shown(there) + " at " + At(b->partner) + " of " + std::string(1, mine));
                    FUZZ_CHECK(opener ? b->bracket < b->partner : b->partner < b->bracket);
                    if (b->partnerLength == 1) {
                        const auto back = gml::FindBracketPartner(lines, Pos(b->partner.line, b->partner.col + 1), starts, bound);
                        FUZZ_CHECK(back && back->bracket == b->partner && back->found == BracketPartner::Found::Partner &&
                                       back->partner == b->bracket,
                                   "the partner " + At(b->partner) + " of " + At(b->bracket) + " pairs otherwise");
                    }
                }
            }

            if (const auto call = gml::FindEnclosingCall(lines, caret, starts, bound)) {
                FUZZ_CHECK(call->argument >= 0);
                FUZZ_CHECK(call->open < caret && call->namePos < call->open);
                FUZZ_CHECK(lines.text(call->open.line)[static_cast<std::size_t>(call->open.col.offset())] == '(');
                FUZZ_CHECK(lines.text(call->namePos.line).substr(static_cast<std::size_t>(call->namePos.col.offset()), call->name.size()) ==
                           call->name);
            }
            if (const auto h = gml::ArgumentHintAt(lines, caret, starts)) {
                FUZZ_CHECK(0 <= h->markFrom && h->markFrom <= h->markTo && h->markTo <= static_cast<int>(h->entry.size()));
                FUZZ_CHECK(!h->pastCount || h->markFrom == h->markTo);
            }
        }
    }
    return 0;
}

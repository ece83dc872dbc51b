// Character indexes on a buffer that edits keep changing: SelectionStart in
// both directions against a walk over every line from the first, which is
// how the index is defined, for carets and indexes before, inside, between
// and after the lines.
#include "editor_fixture.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace scrivelle;

namespace {

// The definition: the sum of length + 2 over the lines before the caret's
// line (limited to the line count), plus the column - 1.
CharIndex WalkedSelectionStart(const EditorState& s)
{
    const Pos p = s.hasSelection() ? s.selectionBegin() : s.caret;
    const int lastLine = std::min(p.line.v, s.lines().count());
    std::int64_t total = 0;
    for (int n = 1; n < lastLine; ++n) total += s.lines().length(LineNo(n)) + 2;
    return CharIndex(total + p.col.v - 1);
}

// The definition: the first line whose running total passes the index, at
// the column the rest gives; none such: column 1 after the last line.
Pos WalkedTarget(const EditorState& s, CharIndex index)
{
    const int count = s.lines().count();
    Pos target = At(count + 1, 1);
    std::int64_t total = 0;
    for (int n = 1; n <= count; ++n) {
        const int len = s.lines().length(LineNo(n));
        if (total + len + 2 > index.v) {
            target = Pos(LineNo(n), ColNo(static_cast<int>(std::max<std::int64_t>(index.v - total + 1, 1))));
            break;
        }
        total += len + 2;
    }
    return s.clampCaret(target);
}

std::int64_t WalkedCharsBefore(const LineBuffer& b, int n)
{
    std::int64_t total = 0;
    for (int k = 1; k < n; ++k) total += b.length(LineNo(k)) + 2;
    return total;
}

// Where a caret or an index is taken, relative to the text: each row picks
// one from the buffer as it is at that moment.
struct Probe {
    const char* name;
    std::int64_t (*index)(const EditorState& s, std::mt19937& rng); // for SetSelectionStart
    Pos (*caret)(const EditorState& s, std::mt19937& rng);          // for SelectionStart
};

int Below(std::mt19937& rng, int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
std::int64_t End(const EditorState& s) { return s.lines().empty() ? 0 : s.lines().charsBefore(s.lines().last() + 1); }
LineNo AnyLine(const EditorState& s, std::mt19937& rng) { return LineNo(1 + Below(rng, std::max(1, s.lines().count()))); }

const Probe kProbes[] = {
    {"first character", [](const EditorState&, std::mt19937&) -> std::int64_t { return 0; },
     [](const EditorState&, std::mt19937&) { return At(1, 1); }},
    {"negative",
     [](const EditorState&, std::mt19937& rng) -> std::int64_t { return -1 - Below(rng, 1 << 20); },
     [](const EditorState& s, std::mt19937& rng) { return Pos(AnyLine(s, rng), ColNo(1)); }},
    {"inside a line",
     [](const EditorState& s, std::mt19937& rng) -> std::int64_t {
         const LineNo n = AnyLine(s, rng);
         if (s.lines().empty()) return 0;
         return s.lines().charsBefore(n) + Below(rng, s.lines().length(n) + 1);
     },
     [](const EditorState& s, std::mt19937& rng) {
         const LineNo n = AnyLine(s, rng);
         return Pos(n, ColNo(1 + Below(rng, s.lineLength(n) + 1)));
     }},
    {"on the CR of a break",
     [](const EditorState& s, std::mt19937& rng) -> std::int64_t {
         const LineNo n = AnyLine(s, rng);
         return s.lines().empty() ? 0 : s.lines().charsBefore(n) + s.lines().length(n);
     },
     [](const EditorState& s, std::mt19937& rng) {
         const LineNo n = AnyLine(s, rng);
         return Pos(n, ColNo(s.lineLength(n) + 1));
     }},
    {"on the LF of a break",
     [](const EditorState& s, std::mt19937& rng) -> std::int64_t {
         const LineNo n = AnyLine(s, rng);
         return s.lines().empty() ? 1 : s.lines().charsBefore(n) + s.lines().length(n) + 1;
     },
     [](const EditorState& s, std::mt19937& rng) {
         const LineNo n = AnyLine(s, rng);
         return Pos(n, ColNo(s.lineLength(n) + 2));
     }},
    {"near the end of the text, or beyond a line's end",
     [](const EditorState& s, std::mt19937& rng) -> std::int64_t { return End(s) - 2 + Below(rng, 3); },
     [](const EditorState& s, std::mt19937& rng) {
         return Pos(AnyLine(s, rng), ColNo(1 + Below(rng, kMaxCaretCol.v)));
     }},
    {"at and past the end of the text",
     [](const EditorState& s, std::mt19937& rng) -> std::int64_t { return End(s) + Below(rng, 3000); },
     [](const EditorState& s, std::mt19937& rng) {
         return Pos(LineNo(s.lines().count() + 1 + Below(rng, 3)), ColNo(1 + Below(rng, 40)));
     }},
    {"anywhere",
     [](const EditorState& s, std::mt19937& rng) -> std::int64_t { return Below(rng, int(End(s)) + 1); },
     [](const EditorState& s, std::mt19937& rng) { return Pos(AnyLine(s, rng), ColNo(1 + Below(rng, 60))); }},
};

// Edits in bursts at one place so that chunks of the buffer split and
// merge, with every probe after every burst, in the empty buffer too.
TEST(CharIndex, SelectionStartBothWaysMatchesTheWalkAfterRandomEdits)
{
    std::mt19937 rng(7301);
    EditorState s;
    const auto line = [&] { return std::string(std::size_t(Below(rng, 4) == 0 ? Below(rng, 200) : Below(rng, 12)), 'w'); };
    for (int round = 0; round < 240; ++round) {
        const int count = s.lines().count();
        const int at = 1 + Below(rng, count + 1);
        const int many = 1 + Below(rng, Below(rng, 5) == 0 ? 2500 : 30);
        switch (Below(rng, round % 60 == 59 ? 4 : 3)) {
        case 0:
            for (int k = 0; k < many; ++k) RawLines::insertLine(s.doc, LineNo(std::min(at + k, s.lines().count() + 1)), line());
            break;
        case 1:
            if (count > 0) RawLines::eraseLines(s.doc, LineNo(std::min(at, count)), std::min(many, count - std::min(at, count) + 1));
            break;
        case 2:
            for (int k = 0; k < many && count > 0; ++k) RawLines::setLine(s.doc, LineNo(1 + (at + k) % count), line());
            break;
        default:
            RawLines::clear(s.doc);
            break;
        }
        std::string why;
        ASSERT_TRUE(s.lines().checkInvariant(&why)) << why;
        s.doc.checkInvariant();

        for (const Probe& p : kProbes) {
            for (int k = 0; k < 4; ++k) {
                s.caret = s.anchor = p.caret(s, rng);
                if (k == 1) s.anchor = p.caret(s, rng); // a selection, either way round
                ASSERT_EQ(SelectionStart(s).v, WalkedSelectionStart(s).v)
                    << p.name << ", round " << round << ", caret " << s.caret.line.v << ":" << s.caret.col.v;

                const CharIndex index(p.index(s, rng));
                const Pos expected = WalkedTarget(s, index);
                SetSelectionStart(s, index);
                ASSERT_EQ(s.caret, expected) << p.name << ", round " << round << ", index " << index.v;
                ASSERT_FALSE(s.hasSelection());
            }
        }
    }
}

// The line buffer's own two functions at every line of a buffer whose chunks
// have been split and merged, right after an edit near the top.
TEST(CharIndex, LineBufferCountsEveryLineAndFindsItsCharacters)
{
    std::mt19937 rng(99);
    LineBuffer b;
    for (int i = 1; i <= 5000; ++i) b.insert(LineNo(i), std::string(std::size_t(Below(rng, 30)), 'a'));
    b.erase(LineNo(100), 1900);
    for (int i = 0; i < 2500; ++i) b.insert(LineNo(2000), "xyz");
    b.set(LineNo(1), "a longer first line");
    std::string why;
    ASSERT_TRUE(b.checkInvariant(&why)) << why;

    std::int64_t total = 0;
    for (int n = 1; n <= b.count() + 1; ++n) {
        ASSERT_EQ(b.charsBefore(LineNo(n)), total) << n;
        if (n > b.count()) break;
        const int len = b.length(LineNo(n));
        for (const std::int64_t into : {std::int64_t(0), std::int64_t(len), std::int64_t(len) + 1}) {
            ASSERT_EQ(b.lineAtChar(total + into).v, n) << "line " << n << " + " << into;
        }
        total += len + 2;
    }
    EXPECT_EQ(b.lineAtChar(total).v, b.count() + 1);
    EXPECT_EQ(b.lineAtChar(total + 999999).v, b.count() + 1);
    EXPECT_EQ(b.lineAtChar(-1).v, 1);
    EXPECT_EQ(WalkedCharsBefore(b, b.count() + 1), total);

    LineBuffer none;
    EXPECT_EQ(none.charsBefore(LineNo(1)), 0);
    EXPECT_EQ(none.lineAtChar(0).v, 1);
    EXPECT_EQ(none.lineAtChar(-3).v, 1);
}

} // namespace

// How the lines moved in the edits since the list was last taken: a line
// that only moved is followed to where it stands now, a line that changed or
// went is not followed at all, and nothing is ever followed to a line that
// does not hold its old text.
#include "core/document.h"

#include "raw_lines.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace scrivelle;

// Shared by the edits below; none of the tests depends on what it carries.
const EditInfo kEdit{};

// Line i holds "L" and its number, so no two of the numbered lines share a text and a wrongly
// followed line shows up in a comparison.
Document Numbered(int count)
{
    Document d;
    for (int i = 1; i <= count; ++i) RawLines::insertLine(d, LineNo(i), "L" + std::to_string(i));
    // Taking the list empties it. Without this the insertions that build the document would count
    // as moves, and a test's old line numbers would mean those from before the building.
    d.takeLineEdits();
    return d;
}

// Where each old line stands after the edits: "1 2 - 4" (- for none).
std::string Followed(const LineEdits& edits, int count)
{
    std::string out;
    for (int n = 1; n <= count; ++n) {
        if (n > 1) out += ' ';
        const std::optional<LineNo> now = edits.follow(LineNo(n));
        out += now ? std::to_string(now->v) : "-";
    }
    return out;
}

struct Case {
    const char* what;
    std::function<void(Document&)> edit;
    const char* followed; // of lines 1 .. 6
};

TEST(LineEdits, LinesFollowTheEditsOfTheText)
{
    const Case kCases[] = {
        {"Enter at the end of line 2", [](Document& d) { d.insert(kEdit, At(2, 3), "\r\n"); }, "1 2 4 5 6 7"},
        {"Enter at the start of line 3", [](Document& d) { d.insert(kEdit, At(3, 1), "\r\n"); }, "1 2 4 5 6 7"},
        {"two lines pasted in front of line 3", [](Document& d) { d.insert(kEdit, At(3, 1), "a\r\nb\r\n"); },
         "1 2 5 6 7 8"},
        {"typing on line 3", [](Document& d) { d.insert(kEdit, At(3, 2), "x"); }, "1 2 - 4 5 6"},
        {"lines pasted inside line 3", [](Document& d) { d.insert(kEdit, At(3, 2), "a\r\nb"); }, "1 2 - 5 6 7"},
        {"line 3 removed whole", [](Document& d) { d.remove(kEdit, At(3, 1), At(4, 1)); }, "1 2 - 3 4 5"},
        {"lines 2 and 3 removed from the end of line 1",
         [](Document& d) { d.remove(kEdit, At(1, 3), At(3, 3)); }, "1 - - 2 3 4"},
        {"line 4 joined to line 3", [](Document& d) { d.remove(kEdit, At(3, 3), At(4, 1)); }, "1 2 - - 4 5"},
        {"a column typed into lines 2 to 4",
         [](Document& d) { d.insertColumn(kEdit, At(2, 1), "a\r\nb\r\nc"); }, "1 - - - 5 6"},
        {"a column reaching past the last line",
         [](Document& d) { d.insertColumn(kEdit, At(5, 1), "a\r\nb\r\nc"); }, "1 2 3 4 - -"},
        {"lines 2 and 5 indented", [](Document& d) {
             d.changePrefixes(kEdit, LineNo(2), {"  "});
             d.changePrefixes(kEdit, LineNo(5), {"  "});
         }, "1 - 3 4 - 6"},
        {"Enter taken back", [](Document& d) {
             d.insert(kEdit, At(2, 3), "\r\n");
             d.takeLineEdits();
             d.addUndone(d.takeBack());
         }, "1 2 - 3 4 5"},
        {"a load", [](Document& d) { d.load(LineBuffer(), LineBreakStyle::Lf); }, "- - - - - -"},
    };
    for (const Case& c : kCases) {
        Document d = Numbered(6);
        c.edit(d);
        const LineEdits edits = d.takeLineEdits();
        EXPECT_EQ(Followed(edits, 6), c.followed) << c.what;
        // A second take with no edit between must find nothing, or steps would be applied twice.
        EXPECT_TRUE(d.takeLineEdits().empty()) << c.what;
    }
}

// Past the most steps it keeps, the list follows no line.
TEST(LineEdits, TooManyStepsFollowNoLine)
{
    Document d = Numbered(1000);
    for (int n = 1; n <= static_cast<int>(LineEdits::kMostSteps) - 1; ++n) d.insert(kEdit, At(2 * n, 1), "x");
    LineEdits edits = d.takeLineEdits();
    EXPECT_EQ(edits.follow(LineNo(1)), LineNo(1));
    for (int n = 1; n <= static_cast<int>(LineEdits::kMostSteps) + 1; ++n) d.insert(kEdit, At(2 * n, 1), "x");
    edits = d.takeLineEdits();
    // A list that overflowed is not empty: a caller can tell "follow nothing" from "nothing
    // changed".
    EXPECT_FALSE(edits.empty());
    EXPECT_EQ(edits.follow(LineNo(1)), std::nullopt);
}

// Any edits, taken back and done again too: a line followed holds its old
// text, and most lines are followed.
TEST(LineEdits, AFollowedLineHoldsItsOldText)
{
    std::mt19937 rng(11);
    const auto pick = [&](int n) { return 1 + static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int followed = 0, lines = 0;
    for (int round = 0; round < 400; ++round) {
        Document d = Numbered(30);
        std::vector<std::string> before;
        // The texts are copied into strings of their own, since the edits below change the buffer
        // they are read from.
        for (int n = 1; n <= d.lines().count(); ++n) before.emplace_back(d.lines().text(LineNo(n)));
        const int edits = pick(4);
        for (int e = 0; e < edits; ++e) {
            // Counted anew for each edit, as the one before may have added or removed lines.
            const int count = d.lines().count();
            const Pos at = At(pick(count), pick(4));
            switch (rng() % 6) {
            case 0: d.insert(kEdit, at, rng() % 2 ? "q" : "p\r\nq\r\n"); break;
            case 1: d.insert(kEdit, Pos(at.line, ColNo(1)), "new\r\n"); break;
            case 2: d.remove(kEdit, at, Pos(LineNo(std::min(count, at.line.v + pick(3) - 1)), ColNo(pick(4)))); break;
            case 3: d.insertColumn(kEdit, at, "c\r\nc"); break;
            case 4:
                if (!d.undoList().empty()) d.addUndone(d.takeBack());
                break;
            case 5:
                if (!d.redoList().empty()) d.addRedone(d.carryOut());
                break;
            }
        }
        const LineEdits moved = d.takeLineEdits();
        for (int n = 1; n <= static_cast<int>(before.size()); ++n) {
            ++lines;
            const std::optional<LineNo> now = moved.follow(LineNo(n));
            if (!now) continue;
            ++followed;
            // Checked before the text is read, so that a line number past the end fails here and
            // is never looked up.
            ASSERT_LE(now->v, d.lines().count()) << round << ", line " << n;
            ASSERT_EQ(d.lines().text(*now), before[static_cast<std::size_t>(n - 1)]) << round << ", line " << n;
        }
    }
    // Without this a list that follows nothing would pass, since the loop skips lines that are not
    // followed.
    EXPECT_GT(followed, lines / 2);
}

} // namespace

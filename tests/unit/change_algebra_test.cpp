// The changes that the undo history keeps, each with its exact inverse:
// carrying out a change and then its inverse gives back the lines and the
// bookmarks exactly, and the inverse of the inverse acts as the change
// itself. One table holds a change of every kind, made by the document's
// own edits, in the corners where taking a change back is easy to get
// wrong: padding blanks, line breaks of every kind, lines added at the end,
// lines shorter than a block, bookmarks below the change, changes of so many
// lines that the line buffer packs them.
#include "core/document.h"
#include "core/replace_run.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

using namespace scrivelle;

namespace {

// The lines and the bookmarks, written out so that a failure shows both.
std::string Snapshot(const Document& d)
{
    std::string out;
    for (int n = 1; n <= d.lines().count(); ++n) {
        out += '[';
        out += d.lines().text(LineNo(n));
        out += "]\n";
    }
    for (std::size_t i = 0; i < d.bookmarks.size(); ++i) {
        if (!d.bookmarks[i]) continue;
        out += "bookmark " + std::to_string(i) + " at " + std::to_string(d.bookmarks[i]->line.v) + ":" +
               std::to_string(d.bookmarks[i]->col.v) + "\n";
    }
    return out;
}

std::shared_ptr<const ReplaceRunData> Run(std::initializer_list<std::tuple<int, int, std::string, std::string>> changes)
{
    auto run = std::make_shared<ReplaceRunData>();
    for (const auto& [line, offset, oldText, newText] : changes)
        run->add(LineNo(line), ColNo::fromOffset(offset), oldText, newText);
    return run;
}

struct ChangeCase {
    const char* name;
    std::vector<std::string> lines;
    // The edit that makes and records the change.
    std::function<void(Document&, const EditInfo&)> edit;
};

const EditInfo kInfo{UndoKind::Insert, SelectionMode::Normal, At(1, 1), At(1, 1)};

// Enough lines that a change of all of them keeps most in the buffer's
// packed pages.
constexpr int kMany = 60;

std::vector<std::string> ManyLines()
{
    std::vector<std::string> lines;
    for (int n = 1; n <= kMany; ++n) lines.push_back("line " + std::to_string(n) + " X end");
    return lines;
}

std::string ManyLinesText()
{
    std::string text;
    for (int n = 1; n <= kMany; ++n) text += "new " + std::to_string(n) + "\r\n";
    return text;
}

const ChangeCase kCases[] = {
    {"a group break", {"ab", "cd"}, [](Document& d, const EditInfo&) { d.addMarker(UndoKind::GroupBreak); }},
    {"text typed inside a line", {"abc", "def", "ghi"},
     [](Document& d, const EditInfo& i) { d.insert(i, At(2, 2), "xy"); }},
    {"lines put in, every kind of break", {"abc", "def", "ghi"},
     [](Document& d, const EditInfo& i) { d.insert(i, At(2, 3), "1\r\n2\n3\r4\n\r5"); }},
    {"text beyond a line's end: blanks first", {"ab", "cd"},
     [](Document& d, const EditInfo& i) { d.insert(i, At(1, 7), "x\r\ny"); }},
    {"a break after the last line", {"ab", "cd"}, [](Document& d, const EditInfo& i) { d.insert(i, At(2, 3), "\r\n"); }},
    {"text taken from inside a line", {"abcdef", "gh"},
     [](Document& d, const EditInfo& i) { d.remove(i, At(1, 2), At(1, 5)); }},
    {"lines taken out", {"abc", "def", "ghi", "jkl", "mno"},
     [](Document& d, const EditInfo& i) { d.remove(i, At(2, 2), At(3, 3)); }},
    {"a break taken out", {"ab", "cd", "ef"},
     [](Document& d, const EditInfo& i) { d.remove(i, At(1, 3), At(2, 1)); }},
    {"a break taken out beyond the line's end: blanks first", {"ab", "cd", "ef"},
     [](Document& d, const EditInfo& i) { d.remove(i, At(1, 6), At(2, 1), 3); }},
    {"a break taken out one column beyond the line's end", {"ab", "cd", "ef"},
     [](Document& d, const EditInfo& i) { d.remove(i, At(1, 4), At(2, 1), 1); }},
    {"a column put in, a short line padded", {"abcd", "e", "fghi", "jk"},
     [](Document& d, const EditInfo& i) { d.insertColumn(i, At(1, 3), "12\r\n34\r\n\r\n56"); }},
    {"a column that adds lines at the end", {"abc", "def"},
     [](Document& d, const EditInfo& i) { d.insertColumn(i, At(2, 2), "1\r\n\r\n3\r\n4"); }},
    {"a block taken out of lines of every length", {"abcdef", "gh", "", "ijklmnop", "qrs"},
     [](Document& d, const EditInfo& i) { d.removeColumn(i, At(1, 3), At(4, 6)); }},
    {"a block indented", {"a", "", "\tb", "c"},
     [](Document& d, const EditInfo&) {
         d.changePrefixes(EditInfo{UndoKind::Indent, SelectionMode::Normal, At(1, 1), At(1, 1)}, LineNo(1),
                          {"        ", "", "        "});
     }},
    {"a block unindented", {"\tab", "      cd", "ef", "   \tgh"},
     [](Document& d, const EditInfo&) {
         d.changePrefixes(EditInfo{UndoKind::Unindent, SelectionMode::Normal, At(1, 1), At(1, 1)}, LineNo(1),
                          {"\t", "      ", "", "   \t"});
     }},
    {"Replace All: longer, shorter, with breaks", {"aXbXc", "d", "XeX", "f"},
     [](Document& d, const EditInfo& i) {
         d.replaceRun(i, Run({{1, 1, "X", "\n"}, {1, 3, "X", "yy\nz"}, {3, 0, "X", ""}, {3, 2, "X", "LONGER"}}));
     }},
    {"Replace All: a longer text, then a break, on one line", {"a.b.c", "d"},
     [](Document& d, const EditInfo& i) { d.replaceRun(i, Run({{1, 0, "a", "LONG"}, {1, 2, "b", "\n"}})); }},
    {"many lines put in, packed", ManyLines(),
     [](Document& d, const EditInfo& i) { d.insert(i, At(3, 4), ManyLinesText()); }},
    {"many lines indented, packed", ManyLines(),
     [](Document& d, const EditInfo&) {
         d.changePrefixes(EditInfo{UndoKind::Indent, SelectionMode::Normal, At(1, 1), At(1, 1)}, LineNo(1),
                          std::vector<std::string>(kMany, "\t"));
     }},
    {"Replace All over many lines, packed, with breaks", ManyLines(),
     [](Document& d, const EditInfo& i) {
         auto run = std::make_shared<ReplaceRunData>();
         for (int n = 1; n <= kMany; ++n)
             run->add(LineNo(n), ColNo::fromOffset(static_cast<int>(d.lines().text(LineNo(n)).find('X'))), "X",
                      n % 7 == 0 ? "a\nb" : n % 3 == 0 ? "" : "longer");
         d.replaceRun(i, std::move(run));
     }},
    {"Replace All: whole lines to nothing and a break at a line's end", {"aaa", "b", "a", "c"},
     [](Document& d, const EditInfo& i) {
         d.replaceRun(i, Run({{1, 0, "aaa", "aaa\n"}, {2, 0, "b", ""}, {3, 0, "a", "a\n\n"}}));
     }},
};

TEST(ChangeAlgebra, EveryKindOfChangeAndItsInverseUndoEachOther)
{
    std::set<std::size_t> kinds;
    for (const ChangeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Document d;
        for (const std::string& line : c.lines) RawLines::insertLine(d, LineNo(d.lines().count() + 1), line);
        // Bookmarks above, on and below the lines that change (none on a
        // line that a change removes: that one would stay on the line the
        // removal joined).
        d.bookmarks[0] = At(1, 2);
        d.bookmarks[3] = At(d.lines().count(), 1);
        if (d.lines().count() >= 4) d.bookmarks[7] = At(d.lines().count() - 1, 3);
        const std::string before = Snapshot(d);
        c.edit(d, kInfo);
        const std::string after = Snapshot(d);
        ASSERT_FALSE(d.undoList().empty());
        const Change change = d.undoList().newest()->change;
        kinds.insert(change.index());
        kinds.insert(Inverse(change).index());

        // The change taken back; its inverse taken back, which is the change
        // done again; and so on, each in turn the change and the inverse.
        RawLines::apply(d, Inverse(change));
        EXPECT_EQ(Snapshot(d), before) << "the inverse after the change";
        RawLines::apply(d, Inverse(Inverse(change)));
        EXPECT_EQ(Snapshot(d), after) << "the inverse of the inverse after the inverse";
        RawLines::apply(d, Inverse(Inverse(Inverse(change))));
        EXPECT_EQ(Snapshot(d), before) << "the inverse of that after it";
        RawLines::apply(d, change);
        EXPECT_EQ(Snapshot(d), after) << "the change itself after its inverse";
        d.checkInvariant();
    }
    // Every kind of change there is, and every inverse, came through.
    EXPECT_EQ(kinds.size(), std::variant_size_v<Change>);
}

} // namespace

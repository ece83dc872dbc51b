// Replace All with regular expressions whose replacements differ in length
// from their matches and hold line breaks: one Undo gives the text back
// exactly, one Redo does the run again, on lines read from a file and on
// lines edited since.
#include "editor_fixture.h"
#include "search/find_commands.h"

#include <gtest/gtest.h>

#include <cstring>

namespace scrivelle::search {
namespace {

using fixture::Loaded;

using fixture::Lines;
using Text = std::vector<std::string>;


// The same lines, each one edited line.
EditorState Edited(const Text& lines)
{
    EditorState s;
    for (const std::string& l : lines) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), l);
    return s;
}

std::string Bytes(const Text& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

TEST(ReplaceAllUndo, GivesBackTheTextWhateverTheReplacementsLengthAndBreaks)
{
    struct Case {
        const char* pattern;
        const char* replacement;
        Text before;
        Text after;
    };
    const Case cases[] = {
        {"(a+)", "$1\\n", {"aaa", "a"}, {"aaa", "", "a", ""}},
        {"(a+)", "\\n$1\\n$1", {"xaay", "a", "b"}, {"x", "aa", "aay", "", "a", "a", "b"}},
        {"b(c*)", "$1", {"abccd", "bbc", "x"}, {"accd", "c", "x"}},
        {"(\\w)(\\w)", "$2\\n\\n$1", {"ab cd", "e"}, {"b", "", "a d", "", "c", "e"}},
        {"^", "> ", {"one", "", "two"}, {"> one", "> ", "> two"}},
        {"x$", "\\n", {"ax", "x", "b"}, {"a", "", "", "", "b"}},
        {"(a)|b", "$1$1$1\\n", {"xaybz"}, {"xaaa", "y", "z"}},
    };
    for (const Case& c : cases) {
        for (const bool loaded : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.pattern << " to " << c.replacement << (loaded ? ", loaded" : ", edited"));
            EditorState s = loaded ? Loaded(Bytes(c.before)) : Edited(c.before);
            const Matcher m(c.pattern, SearchOptions{false, false, true});
            ASSERT_TRUE(m.ok()) << m.error();
            EXPECT_GT(ReplaceAll(s, m, c.replacement), 0u);
            EXPECT_EQ(Lines(s), c.after);
            Undo(s);
            EXPECT_EQ(Lines(s), c.before);
            EXPECT_TRUE(s.doc.undoList().empty());
            Redo(s);
            EXPECT_EQ(Lines(s), c.after);
            Undo(s);
            EXPECT_EQ(Lines(s), c.before);
            s.checkInvariant();
        }
    }
}

} // namespace
} // namespace scrivelle::search

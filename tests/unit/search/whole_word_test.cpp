// "Whole word": a match with a letter, digit or underscore right before or
// right after it is no match, also where that character is the line's first
// or last, in the matcher and in Find over the script's lines.
#include "editor_fixture.h"
#include "search/find_commands.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <cstring>

namespace scrivelle::search {
namespace {

using fixture::Loaded;


TEST(WholeWord, TakesNoMatchNextToANameCharacter)
{
    struct Case {
        const char* pattern;
        const char* line;
        int offset; // of the match Whole word takes; -1: none
    };
    const Case cases[] = {
        {"foo", "foo_", -1}, {"foo", "_foo", -1},  {"foo", "foo1", -1},      {"foo", "afoo", -1},
        {"foo", "Zfoo", -1}, {"foo", "foo9 _foo", -1}, {"foo", "foo", 0},    {"foo", "foo.", 0},
        {"foo", " foo", 1},  {"foo", "(foo)", 1},  {"foo", "foo_ foo", 5},   {"foo", "foo\xe9", 0},
        // After a match it does not take, the next may begin right after it.
        {"a-", "a-a-", 2},
    };
    for (const bool regex : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (regex ? "regex " : "plain ") << c.pattern << " in \"" << c.line << "\"");
            const Matcher m(c.pattern, SearchOptions{false, true, regex});
            ASSERT_TRUE(m.ok());
            const auto found = m.next(c.line, 0);
            if (c.offset < 0) {
                EXPECT_FALSE(found);
            } else {
                ASSERT_TRUE(found);
                EXPECT_EQ(found->offset, static_cast<std::size_t>(c.offset));
            }
            // Find over lines read from a file, the line among others.
            EditorState s = Loaded(std::string("x\n") + c.line + "\ny");
            const FindOutcome f = FindNext(s, m);
            EXPECT_EQ(f.found, c.offset >= 0);
            if (f.found) EXPECT_EQ(s.selectionBegin(), At(2, 1 + c.offset));
        }
    }
}

} // namespace
} // namespace scrivelle::search

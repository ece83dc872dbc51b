// Lines of a loaded file that lie in its block on both sides of a removed
// line are joined into one run, by a save or a search, only where the bytes
// between them are one line break: with a line gone, what lies between the
// two is the removed line's breaks, which may be any two of CR and LF (LF
// CR, CR CR, LF LF) and are no one break. A save writes the break of the
// file's style there instead.
#include "script_file_fixture.h"

#include <gtest/gtest.h>

using namespace scrivelle;
using script_fixture::ScriptFileTest;
using script_fixture::Slurp;
using script_fixture::Spit;

namespace {

class RemovedLineBreaks : public ScriptFileTest {};

TEST_F(RemovedLineBreaks, ASaveWritesTheStylesBreakWhereALineWent)
{
    struct Case {
        const char* bytes;
        int line; // the line removed
        const char* saved;
    };
    const Case cases[] = {
        {"a\n\rb", 2, "a\r\nb"},          // LF CR left between a and b
        {"a\r\rb\nc", 2, "a\r\nb\r\nc"},  // CR CR
        {"a\n\nb\rc", 2, "a\r\nb\r\nc"},  // LF LF
        {"a\n\n\nb", 3, "a\n\nb"},        // LF LF in a file of LF
        {"a\r\r\rb", 2, "a\r\rb"},        // CR CR in a file of CR
        {"x\ny\n\rz\nw", 3, "x\r\ny\r\nz\r\nw"},
    };
    const std::string script = path("script.gml");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        Spit(script, c.bytes);
        LoadedScript loaded = ReadScriptFile(script);
        LineBuffer& lines = loaded.lines;
        // The line goes, its neighbours stay views into the block.
        lines.erase(LineNo(c.line));
        ASSERT_EQ(lines.text(LineNo(c.line - 1)).data() + lines.length(LineNo(c.line - 1)) + 2,
                  lines.text(LineNo(c.line)).data());
        // A search passes the lines in front of the gap as one run, which
        // stops there.
        int run = 0;
        lines.fileRun(LineNo(1), 100, run);
        EXPECT_EQ(run, c.line - 1);
        WriteScriptFile(lines, loaded.style, script, SaveOptions{.sync = false});
        EXPECT_EQ(Slurp(script), c.saved);
    }
}

} // namespace

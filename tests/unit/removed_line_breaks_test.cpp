// Lines of a loaded file that lie in its block on both sides of a removed
// line are joined into one run, by a save or a search, only where the bytes
// between them are one line break: with a line gone, what lies between the
// two is the removed line's breaks, which may be any two of CR and LF (LF
// CR, CR CR, LF LF) and are no one break. A save writes the break of the
// file's style there instead.
#include "core/commands.h"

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
        {"a\r\n\r\nb", 2, "a\r\nb"},      // CR LF CR LF
        {"a\n\n\nb", 3, "a\n\nb"},
        {"x\ny\n\rz\nw", 3, "x\r\ny\r\nz\r\nw"},
        {"a\r\nb\r\nc", 2, "a\r\nc"},
    };
    const std::string script = path("script.gml");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        Spit(script, c.bytes);
        EditorState s;
        LoadScriptFile(s, script);
        SetCaret(s, Pos(c.line, 1));
        Execute(s, Command::ecDeleteLine);
        // A search passes the lines in front of the gap as one run, which
        // stops there.
        int lines = 0;
        s.lines().fileRun(LineNo(1), 100, lines);
        EXPECT_EQ(lines, c.line - 1);
        WriteScriptFile(s.lines(), s.doc.lineBreakStyle(), script, SaveOptions{.sync = false});
        EXPECT_EQ(Slurp(script), c.saved);
    }
}

} // namespace

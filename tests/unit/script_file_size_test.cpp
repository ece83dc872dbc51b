// A script too big for the character index (line numbers, columns and
// lengths are ints) is refused with the open failure instead of being
// loaded with indexes that overflow. The system's text is its own for "file
// too large" (on Linux "File too large").
#include "script_file_fixture.h"

#include "core/commands.h"
#include "raw_lines.h"
#include "pos_at.h"

#include <filesystem>

using namespace scrivelle;
using namespace scrivelle::script_fixture;

namespace {

// More bytes than the index counts: refused from the size alone, before
// it is read. The file is sparse, so it costs no disk, and reading it would
// take 2.2 GB of memory.
TEST_F(ScriptFileTest, FileBiggerThanTheIndexCountsIsRefusedUnread)
{
    const std::string big = path("big.gml");
    Spit(big, "");
    std::filesystem::resize_file(big, std::uintmax_t(2200) << 20);
    EditorState s;
    RawLines::insertLine(s.doc, LineNo(1), "kept");
    s.caret = s.anchor = At(1, 3);
    EXPECT_EQ(MessageOf([&] { LoadScriptFile(s, big); }), "Cannot open file \"" + big + "\". " + SystemErrorText(kFileTooLarge));
    EXPECT_EQ(s.lines().count(), 1);
    EXPECT_EQ(s.lines().text(LineNo(1)), "kept");
    EXPECT_EQ(s.caret, At(1, 3));
#ifndef _WIN32
    EXPECT_EQ(SystemErrorText(kFileTooLarge), "File too large");
#endif
}

// Lone CRs and LFs count two characters each, CR LF two as well: with the
// limit lowered, a file at the limit loads and one character more fails,
// also where the bytes alone are within it.
TEST_F(ScriptFileTest, CharactersAreCountedWithEveryBreakAsTwo)
{
    struct Row {
        std::string bytes;
        std::int64_t chars; // as WholeText counts them
    } rows[] = {
        {"ab\ncd", 6}, {"ab\r\ncd", 6}, {"\n\n\n", 6}, {"\r\r", 4}, {"a\n\rb", 6}, {"", 0}, {"x", 1},
    };
    for (const Row& r : rows) {
        Spit(path("s.gml"), r.bytes);
        const LoadedScript at = ReadScriptFile(path("s.gml"), r.chars);
        EXPECT_EQ(Lines(at.lines), Lines(ReadScriptFile(path("s.gml")).lines));
        if (r.chars == 0) continue;
        EXPECT_EQ(MessageOf([&] { ReadScriptFile(path("s.gml"), r.chars - 1); }),
                  "Cannot open file \"" + path("s.gml") + "\". " + SystemErrorText(kFileTooLarge))
            << testing::PrintToString(r.bytes);
    }
}

} // namespace

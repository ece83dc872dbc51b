// A script loaded from its file, edited and saved again: the save writes
// the lines still lying side by side in the loaded block straight from it,
// so deleting, joining, emptying and inserting lines must leave no trace of
// the old text between them (an emptied line reads as lying at the block's
// start). Small files are read on one thread, files of 8 MiB and more on
// several.
#include "core/commands.h"

#include "script_file_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace scrivelle;
using script_fixture::ScriptFileTest;
using script_fixture::Slurp;
using script_fixture::Spit;

namespace {

// One edit: what the editor does, and what it does to the list of lines.
struct Edit {
    const char* what;
    std::function<void(EditorState&, int line)> run;
    std::function<void(std::vector<std::string>&, int line)> model;
};

void Select(EditorState& s, Pos anchor, Pos caret)
{
    SetCaret(s, anchor);
    SetCaret(s, caret, true);
}

using Lines = std::vector<std::string>;
int Index(int line) { return line - 1; }

const Edit kEdits[] = {
    {"delete a line", [](EditorState& s, int n) { SetCaret(s, At(n, 1)); Execute(s, Command::ecDeleteLine); },
     [](Lines& l, int n) { l.erase(l.begin() + Index(n)); }},
    {"delete the first line", [](EditorState& s, int) { SetCaret(s, At(1, 1)); Execute(s, Command::ecDeleteLine); },
     [](Lines& l, int) { l.erase(l.begin()); }},
    {"empty the last line",
     [](EditorState& s, int) { SetCaret(s, At(s.lines().count(), 1)); Execute(s, Command::ecDeleteLine); },
     [](Lines& l, int) { l.back().clear(); }},
    {"delete three lines as a selection",
     [](EditorState& s, int n) { Select(s, At(n, 1), At(n + 3, 1)); Execute(s, Command::ecDeleteChar); },
     [](Lines& l, int n) { l.erase(l.begin() + Index(n), l.begin() + Index(n) + 3); }},
    {"join a line with the next",
     [](EditorState& s, int n) { SetCaret(s, At(n, s.lines().length(LineNo(n)) + 1)); Execute(s, Command::ecDeleteChar); },
     [](Lines& l, int n) { l[Index(n)] += l[Index(n) + 1]; l.erase(l.begin() + Index(n) + 1); }},
    {"join a line with the one above",
     [](EditorState& s, int n) { SetCaret(s, At(n, 1)); Execute(s, Command::ecDeleteLastChar); },
     [](Lines& l, int n) { l[Index(n) - 1] += l[Index(n)]; l.erase(l.begin() + Index(n)); }},
    {"empty a line", [](EditorState& s, int n) { SetCaret(s, At(n, 1)); Execute(s, Command::ecDeleteEOL); },
     [](Lines& l, int n) { l[Index(n)].clear(); }},
    {"insert a line", [](EditorState& s, int n) { SetCaret(s, At(n, 1)); ReplaceSelection(s, "new\r\n"); },
     [](Lines& l, int n) { l.insert(l.begin() + Index(n), "new"); }},
    {"insert an empty line", [](EditorState& s, int n) { SetCaret(s, At(n, 1)); Execute(s, Command::ecInsertLine); },
     [](Lines& l, int n) { l.insert(l.begin() + Index(n), ""); }},
    {"break a line", [](EditorState& s, int n) { SetCaret(s, At(n, 3)); ReplaceSelection(s, "\r\n"); },
     [](Lines& l, int n) {
         const std::string tail = l[Index(n)].substr(2);
         l[Index(n)].resize(2);
         l.insert(l.begin() + Index(n) + 1, tail);
     }},
    {"delete a line and take it back",
     [](EditorState& s, int n) { SetCaret(s, At(n, 1)); Execute(s, Command::ecDeleteLine); Undo(s); },
     [](Lines&, int) {}},
    {"delete a line, undo and redo",
     [](EditorState& s, int n) {
         SetCaret(s, At(n, 1));
         Execute(s, Command::ecDeleteLine);
         Undo(s);
         Redo(s);
     },
     [](Lines& l, int n) { l.erase(l.begin() + Index(n)); }},
    {"delete every other line of ten",
     [](EditorState& s, int n) {
         for (int i = 0; i < 5; ++i) {
             SetCaret(s, At(n + i, 1));
             Execute(s, Command::ecDeleteLine);
         }
     },
     [](Lines& l, int n) {
         for (int i = 0; i < 5; ++i) l.erase(l.begin() + Index(n) + i);
     }},
};

std::string Joined(const Lines& lines, std::string_view brk)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += brk;
        out += lines[i];
    }
    return out;
}

// Numbered lines of differing lengths, `width` bytes more each; the first
// empty if asked.
Lines NumberedLines(int count, int width, bool firstEmpty)
{
    Lines out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back("line " + std::to_string(i + 1) + std::string(std::size_t(i % 23 + width), 'x') + ";");
    if (firstEmpty) out[0].clear();
    return out;
}

struct FileCase {
    const char* what;
    int lines;
    int width;
    const char* brk;
    bool breakAtEnd; // the file ends in a break
    // The file starts with a break: an emptied line then reads as lying
    // at the block's start, where a break stands.
    bool firstEmpty;
};

class LoadEditSave : public ScriptFileTest {
protected:
    void runAll(const FileCase& f, bool everywhere = true)
    {
        const Lines original = NumberedLines(f.lines, f.width, f.firstEmpty);
        std::string bytes = Joined(original, f.brk);
        if (f.breakAtEnd) bytes += f.brk;
        const std::string script = path("script.gml");
        // Edits near the start, in the middle and near the end, or in the
        // middle alone.
        std::vector<int> at = {f.lines / 2};
        if (everywhere) at = {2, f.lines / 2, f.lines - 12};
        for (const Edit& e : kEdits) {
            for (const int n : at) {
                SCOPED_TRACE(testing::Message() << f.what << ": " << e.what << " at line " << n);
                Spit(script, bytes);
                EditorState s;
                LoadScriptFile(s, script);
                Lines want = original;
                if (f.breakAtEnd) want.emplace_back();
                e.run(s, n);
                e.model(want, n);
                // The save's own write, without waiting for the disk.
                WriteScriptFile(s.lines(), s.doc.lineBreakStyle(), script, SaveOptions{.sync = false});
                // Compared whole, so that a failure does not print megabytes.
                const std::string saved = Slurp(script);
                const std::string expected = Joined(want, f.brk);
                ASSERT_EQ(saved.size(), expected.size());
                ASSERT_TRUE(saved == expected);
            }
        }
    }
};

TEST_F(LoadEditSave, ASmallFileSavesExactlyItsEditedLines)
{
    const FileCase cases[] = {
        {"CR LF", 60, 0, "\r\n", false, false},
        {"CR LF, a break at both ends", 60, 0, "\r\n", true, true},
        {"LF, a break at the end", 60, 0, "\n", true, false},
        {"LF, a break at the start", 60, 0, "\n", false, true},
        {"CR, a break at the start", 60, 0, "\r", false, true},
    };
    for (const FileCase& f : cases) runAll(f);
}

// More than 8 MiB: the load splits the file among several threads.
TEST_F(LoadEditSave, AFileReadOnSeveralThreadsSavesExactlyItsEditedLines)
{
    runAll({"9 MiB, CR LF", 70000, 120, "\r\n", true, true}, false);
}

} // namespace

// The editor operations that the program's handlers call: whole text,
// character indexes, ReplaceSelection and the clipboard exchange.
#include "editor_fixture.h"

#include "core/failure.h"
#include "core/text_digest.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace scrivelle;
using fixture::Lines;
using fixture::Make;
using Text = std::vector<std::string>;

namespace {

// A break stands only between two lines, so n lines give n - 1 breaks: three empty lines read as
// two CR LF, or four bytes. No lines at all and one empty line therefore both give the empty text
// and can't be told apart by it.
TEST(WholeText, JoinsLinesWithCrLfAndNothingAfterTheLast)
{
    struct Row {
        std::initializer_list<std::string_view> lines;
        std::string text;
    } rows[] = {
        {{}, ""},
        {{""}, ""},
        {{"a", ""}, "a\r\n"},
        {{"a", "b"}, "a\r\nb"},
        {{"", "", ""}, "\r\n\r\n"},
    };
    for (const Row& r : rows) EXPECT_EQ(WholeText(Make(r.lines)), r.text);
}

TEST(SelectionStartIndex, MovesTheCaretToACharacterIndex)
{
    struct Row {
        std::int64_t index;
        Pos caret;
    } rows[] = {
        {0, At(1, 1)}, {2, At(1, 3)}, {3, At(1, 4)}, {4, At(2, 1)},
        {7, At(2, 4)}, {8, At(2, 1)}, {100, At(2, 1)}, {-5, At(1, 1)},
    };
    for (const Row& r : rows) {
        EditorState s = Make({"ab", "cd"}, At(1, 2));
        // With the anchor away from the caret there is a selection to begin with, so the check
        // below shows that the call drops it.
        s.anchor = At(2, 2);
        SetSelectionStart(s, CharIndex(r.index));
        EXPECT_EQ(s.caret, r.caret) << r.index;
        EXPECT_FALSE(s.hasSelection());
        EXPECT_TRUE(s.doc.undoList().empty());
    }
}

TEST(SelectionStartIndex, ReadsTheSelectionStartOrTheCaret)
{
    EXPECT_EQ(SelectionStart(Make({"ab"}, At(1, 5))).v, 4);
    EXPECT_EQ(SelectionStart(Make({}, At(1, 3))).v, 2);
    EXPECT_EQ(SelectionStart(Make({"ab", "cd"}, At(2, 2))).v, 5);
    EXPECT_EQ(SelectionStart(Make({"ab", "cd"}, At(7, 2))).v, 5); // line limited to the count
    EditorState s = Make({"ab", "cd"}, At(2, 3));
    s.anchor = At(1, 2);
    EXPECT_EQ(SelectionStart(s).v, 1);
}

// In column mode too the start is whichever end of the selection comes first
// in the text, not the block's top-left corner; a column beyond the end of
// its line counts in full.
TEST(SelectionStartIndex, ColumnModeTakesTheEndThatComesFirst)
{
    struct Row {
        Pos anchor;
        Pos caret;
        std::int64_t start;
    } rows[] = {
        {At(3, 2), At(1, 5), 4},   // caret first, at the right of the block
        {At(1, 5), At(3, 2), 4},   // anchor first
        {At(1, 2), At(3, 5), 1},   // first end at the top-left
        {At(2, 9), At(2, 3), 10},  // one line: the left end
        {At(3, 1), At(1, 12), 11}, // beyond the end of line 1
    };
    for (const Row& r : rows) {
        EditorState s = Make({"abcdef", "gh", "ijklmn"});
        s.selectionMode = SelectionMode::Column;
        s.anchor = r.anchor;
        s.caret = r.caret;
        EXPECT_EQ(SelectionStart(s).v, r.start) << r.anchor.line.v << ":" << r.anchor.col.v;
    }
}

// The indexes inside the breaks are covered as well: 3 and 4 become columns 4 and 5 of "abc" and
// must come back unchanged. The tab counts as one character, whatever width it is shown with.
TEST(SelectionStartIndex, RoundTripsEveryIndexInsideTheText)
{
    EditorState s = Make({"abc", "", "\tx", "yz"});
    const std::int64_t size = static_cast<std::int64_t>(WholeText(s).size());
    for (std::int64_t i = 0; i < size; ++i) {
        SetSelectionStart(s, CharIndex(i));
        EXPECT_EQ(SelectionStart(s).v, i);
    }
}

struct ReplaceCase {
    // This refers to the array behind the braces, which lives as long as the table it is written
    // in. A copy of a row must not outlive that table.
    std::initializer_list<std::string_view> before;
    // Equal to the caret where nothing is selected; it may also lie after the caret, as in the row
    // that joins "ab" and "cd" to "ad".
    Pos anchor;
    Pos caret;
    std::string_view text;
    Text after;
    Pos caretAfter;
};

TEST(ReplaceSelection, PutsTextInPlaceOfTheSelection)
{
    using namespace std::string_view_literals;
    // CR LF, a lone CR and a lone LF each break the line, so "\n\r" makes two breaks with an empty
    // line between them. A caret past the end is reached by padding: column 5 of "ab" needs two
    // blanks before the "x". Text after a NUL is dropped, and the sv suffix is what lets the
    // literal carry its NUL this far.
    const ReplaceCase rows[] = {
        {{"ab"}, At(1, 2), At(1, 2), "x\ny", {"ax", "yb"}, At(2, 2)},
        {{"ab"}, At(1, 3), At(1, 5), "x\ny", {"ab  x", "y"}, At(2, 2)},
        {{"ab"}, At(1, 1), At(1, 1), "1\r\n2\r3\n\r4", {"1", "2", "3", "", "4ab"}, At(5, 2)},
        {{"abcd"}, At(1, 2), At(1, 4), "X", {"aXd"}, At(1, 3)},
        {{"ab", "cd"}, At(2, 2), At(1, 2), "", {"ad"}, At(1, 2)},
        {{"ab"}, At(1, 2), At(1, 2), "x\0y"sv, {"axb"}, At(1, 3)},
        {{}, At(1, 1), At(1, 1), "new", {"new"}, At(1, 4)},
    };
    for (const ReplaceCase& r : rows) {
        EditorState s = Make(r.before);
        s.anchor = r.anchor;
        s.caret = r.caret;
        ReplaceSelection(s, r.text);
        EXPECT_EQ(Lines(s), r.after) << r.text;
        EXPECT_EQ(s.caret, r.caretAfter) << r.text;
        EXPECT_FALSE(s.hasSelection());
    }
}

TEST(ReplaceSelection, EmptyTextWithoutSelectionChangesNothing)
{
    EditorState s = Make({"ab"}, At(1, 2));
    ReplaceSelection(s, "");
    EXPECT_EQ(Lines(s), (Text{"ab"}));
    EXPECT_TRUE(s.doc.undoList().empty());
}

// The blanks that fill the gap up to column 5 belong to the same undo step as the "x"; otherwise
// the line would come back as "ab  ".
TEST(ReplaceSelection, UndoRestoresPaddedLineExactly)
{
    EditorState s = Make({"ab"}, At(1, 5));
    ReplaceSelection(s, "x");
    EXPECT_EQ(Lines(s), (Text{"ab  x"}));
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
}

TEST(Clipboard, CopyPutsTextAndModeAndPasteInsertsIt)
{
    MemoryClipboard clip;
    EditorState s = Make({"hello", "world"}, At(2, 3));
    s.anchor = At(1, 2);
    CopySelection(s, clip);
    ASSERT_TRUE(clip.content);
    EXPECT_EQ(clip.content->text, "ello\r\nwo");
    EXPECT_EQ(clip.content->mode, SelectionMode::Normal);
    // Moving the caret without extending drops the selection, so the paste inserts after "world"
    // and replaces nothing.
    SetCaret(s, At(2, 6));
    PasteClipboard(s, clip);
    EXPECT_EQ(Lines(s), (Text{"hello", "worldello", "wo"}));
    EXPECT_EQ(s.caret, At(3, 3));
}

TEST(Clipboard, NothingToActOnChangesNothing)
{
    MemoryClipboard clip;
    // Filled beforehand, so that a copy or cut without a selection would show by overwriting it.
    clip.content = ClipboardContent{"kept", SelectionMode::Normal, false};
    EditorState s = Make({"ab"}, At(1, 2));
    CopySelection(s, clip);
    CutSelection(s, clip);
    EXPECT_EQ(clip.content->text, "kept");
    MemoryClipboard empty;
    PasteClipboard(s, empty);
    Undo(s);
    Redo(s);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
    EXPECT_TRUE(s.doc.undoList().empty());
}

TEST(Clipboard, PasteUsesTheModeOfTheBlock)
{
    MemoryClipboard clip;
    EditorState s = Make({"abc", "def", "ghi"});
    s.selectionMode = SelectionMode::Column;
    s.anchor = At(1, 2);
    s.caret = At(2, 3);
    CutSelection(s, clip);
    EXPECT_EQ(clip.content->text, "b\r\ne");
    EXPECT_EQ(clip.content->mode, SelectionMode::Column);
    EXPECT_EQ(Lines(s), (Text{"ac", "df", "ghi"}));
    s.selectionMode = SelectionMode::Normal;
    SetCaret(s, At(2, 3));
    PasteClipboard(s, clip);
    EXPECT_EQ(Lines(s), (Text{"ac", "dfb", "ghei"}));

    EditorState t = Make({"one", "two", "three"}, At(2, 2));
    t.selectionMode = SelectionMode::Line;
    t.anchor = At(1, 1);
    CutSelection(t, clip);
    EXPECT_EQ(clip.content->text, "one\r\ntwo\r\n");
    EXPECT_EQ(Lines(t), (Text{"three"}));
    t.selectionMode = SelectionMode::Normal;
    SetCaret(t, At(1, 3));
    PasteClipboard(t, clip);
    EXPECT_EQ(Lines(t), (Text{"one", "two", "three"}));
}

TEST(Clipboard, PlainTextPastesUpToItsNul)
{
    using namespace std::string_view_literals;
    MemoryClipboard clip;
    // The string is built from a view that knows its length, so the bytes after the NUL really are
    // in the clipboard and it is the paste that stops there.
    clip.content = ClipboardContent{std::string("ab\0cd"sv), SelectionMode::Normal, false};
    EditorState s = Make({""});
    PasteClipboard(s, clip);
    EXPECT_EQ(Lines(s), (Text{"ab"}));
}

TEST(DragAndDrop, MovesOrCopiesTheSelectionInOneUndoGroup)
{
    EditorState s = Make({"one two three"});
    s.anchor = At(1, 1);
    s.caret = At(1, 5); // "one "
    // The target is a position in the text before the move. Taking out the four characters of "one
    // " shifts column 14 to column 10, the end of "two three". A single undo must reverse both the
    // removal and the insertion.
    DropSelection(s, At(1, 14), false);
    EXPECT_EQ(Lines(s), (Text{"two threeone "}));
    EXPECT_EQ(SelectedText(s), "one ");
    Undo(s);
    EXPECT_EQ(Lines(s), (Text{"one two three"}));

    SetCaret(s, At(1, 5));
    // The anchor is set after the caret, because setting the caret without extending moves the
    // anchor along with it.
    SetAnchor(s, At(1, 8)); // "two"
    DropSelection(s, At(1, 1), true);
    EXPECT_EQ(Lines(s), (Text{"twoone two three"}));
    DropSelection(s, At(1, 2), false); // inside itself
    EXPECT_EQ(Lines(s), (Text{"twoone two three"}));
}

TEST(DragAndDrop, MovesAcrossLines)
{
    EditorState s = Make({"ab", "cd", "ef"});
    s.anchor = At(1, 1);
    s.caret = At(2, 1); // "ab\r\n"
    DropSelection(s, At(3, 3), false);
    EXPECT_EQ(Lines(s), (Text{"cd", "efab", ""}));
}

// The word fills columns 5 to 17. Column 18 still counts as touching it, while column 19 has a
// blank on both sides and selects nothing.
TEST(SelectWord, SelectsRunOfNonBlankCharacters)
{
    EditorState s = Make({"x = draw_text(a);  y"});
    SelectWordAt(s, At(1, 8));
    EXPECT_EQ(SelectedText(s), "draw_text(a);");
    SelectWordAt(s, At(1, 18)); // just after the word
    EXPECT_EQ(SelectedText(s), "draw_text(a);");
    SelectWordAt(s, At(1, 19)); // between blanks
    EXPECT_FALSE(s.hasSelection());
}

// The anchor is held to the last line and to one column past its end, here 4 + 1. The caret may
// stand beyond its line and stops only at column 1025; the columns past the end add no text to the
// selection.
TEST(Anchor, ClampsToTheLineInNormalMode)
{
    EditorState s = Make({"ab", "cdef"});
    SetAnchor(s, At(9, 40));
    EXPECT_EQ(s.anchor, At(2, 5));
    SetCaret(s, At(1, 2000), true);
    EXPECT_EQ(s.caret, At(1, 1025));
    EXPECT_EQ(SelectedText(s), "\r\ncdef");
}

TEST(LoadScript, ReplacesTheTextAndStartsFresh)
{
    const auto dir = std::filesystem::temp_directory_path() / ("scrivelle-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "s.gml").string();
    // Binary mode keeps the bare LF on every platform, and the temporary stream closes at the end
    // of the statement, before the load reads the file.
    std::ofstream(path, std::ios::binary) << "x = 1;\ny = 2;";

    EditorState s = Make({"old"}, At(1, 4));
    // Typing and undoing leaves a redo entry, so the empty redo list after the load is the load's
    // doing.
    TypeChar(s, 'z');
    Undo(s);
    s.doc.bookmarks[1] = At(1, 1);
    s.topLine = LineNo(5);
    LoadScriptFile(s, path);
    EXPECT_EQ(Lines(s), (Text{"x = 1;", "y = 2;"}));
    EXPECT_EQ(s.doc.lineBreakStyle(), LineBreakStyle::Lf);
    EXPECT_TRUE(s.doc.undoList().empty());
    EXPECT_TRUE(s.doc.redoList().empty());
    EXPECT_EQ(s.caret, At(1, 1));
    EXPECT_EQ(s.topLine, LineNo(1));
    EXPECT_FALSE(s.doc.bookmarks[1]);

    // A failed load changes nothing.
    TypeChar(s, 'q');
    EXPECT_THROW(LoadScriptFile(s, (dir / "missing.gml").string()), Failure);
    EXPECT_EQ(Lines(s), (Text{"qx = 1;", "y = 2;"}));
    EXPECT_EQ(s.doc.undoList().size(), 1u);

    // Saving changes nothing in the editor and writes the file's own breaks.
    SaveScriptFile(s, path);
    {
        // Closed again before the folder goes: Windows removes no open file.
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "qx = 1;\ny = 2;");
    }
    EXPECT_EQ(s.doc.undoList().size(), 1u);
    std::filesystem::remove_all(dir);
}

} // namespace

#include "core/clipboard_block.h"

namespace {

// Each mode must survive encoding and decoding, together with a tab, a break and a byte above 127
// in the text.
TEST(ClipboardBlock, RoundTripsAndRejectsMalformedBlocks)
{
    using namespace std::string_view_literals;
    for (auto mode : {SelectionMode::Normal, SelectionMode::Line, SelectionMode::Column}) {
        const ClipboardContent in{"a\r\n\tb\xE9", mode, true};
        const ClipboardContent out = DecodeClipboardBlock(EncodeClipboardBlock(in));
        EXPECT_EQ(out.text, in.text);
        EXPECT_EQ(out.mode, mode);
        EXPECT_TRUE(out.hasMode);
    }
    // The literal is split because a hex escape takes in all hex digits that follow: "\x01ab"
    // would read "ab" as part of the number.
    EXPECT_EQ(DecodeClipboardBlock("\x01" "ab\0cd"sv).text, "ab"); // text ends at the first NUL
    // In turn: no bytes at all, a first byte with no text or NUL after it, a first byte of 3
    // before an otherwise well-formed text, and a text without its closing NUL.
    for (std::string_view bad : {""sv, "\0"sv, "\x03" "ab\0"sv, "\x00" "ab"sv}) {
        // Caught by hand because the message is checked as well as the type.
        try {
            DecodeClipboardBlock(bad);
            ADD_FAILURE() << "accepted a malformed block of " << bad.size() << " bytes";
        } catch (const Failure& f) {
            EXPECT_STREQ(f.what(), "Clipboard paste operation failed.");
        }
    }
}

} // namespace

namespace {

TEST(TextDigest, EqualForTheSameTextAndDifferentOtherwise)
{
    struct Row {
        std::initializer_list<std::string_view> a, b;
    } rows[] = {
        {{}, {}},
        {{}, {""}},
        {{"a", "b"}, {"a", "b"}},
        {{"a", "b"}, {"a", "b", ""}},
        {{"a", "b"}, {"a", "c"}},
        {{"ab", ""}, {"a", "b"}},
        {{""}, {"", ""}},
        {{}, {"x"}},
    };
    for (const Row& r : rows) {
        // The expected answer comes from the joined texts, not from the lists of lines. No lines
        // and one empty line must therefore share a digest, while "ab\r\n" and "a\r\nb", the same
        // four bytes in another order, must differ.
        const bool same = WholeText(Make(r.a)) == WholeText(Make(r.b));
        EXPECT_EQ(TextDigest(Make(r.a).lines()) == TextDigest(Make(r.b).lines()), same) << WholeText(Make(r.a));
        EXPECT_EQ(HoldsNoText(Make(r.a).lines()), WholeText(Make(r.a)).empty());
    }
}

} // namespace

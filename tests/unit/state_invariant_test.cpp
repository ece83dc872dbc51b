// EditorState::checkInvariant stops the program on a state that breaks one
// of its rules, naming the rule, and lets every sound state pass. The rules
// that the document's interface cannot be made to break (the line buffer's
// books, the history limit, the order of group numbers, the changed range)
// are left to the fuzzers.
#include "editor_fixture.h"
#include "pos_at.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace scrivelle {
namespace {

using fixture::Make;


struct Broken {
    const char* what;
    std::function<void(EditorState&)> breakIt;
    const char* rule; // as the message names it
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.what; }

class StateInvariantTable : public ::testing::TestWithParam<Broken> {};

TEST_P(StateInvariantTable, ABrokenRuleStopsTheProgramNamingIt)
{
    EditorState s = Make({"ab", "cd"});
    s.checkInvariant();
    GetParam().breakIt(s);
    EXPECT_DEATH(s.checkInvariant(), GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StateInvariantTable,
    ::testing::Values(
        Broken{"CaretBelowTheLastLine", [](EditorState& s) { s.caret = At(3, 1); }, "caret stands within its limits"},
        Broken{"CaretAtColumn0", [](EditorState& s) { s.caret = At(1, 0); }, "caret stands within its limits"},
        Broken{"CaretPastColumn1025", [](EditorState& s) { s.caret = At(1, 1026); }, "caret stands within its limits"},
        Broken{"AnchorBeyondItsLine", [](EditorState& s) { s.anchor = At(1, 4); }, "anchor stands within the text"},
        Broken{"AnchorBeyondItsLineInLineMode",
               [](EditorState& s) {
                   s.selectionMode = SelectionMode::Line;
                   s.anchor = At(2, 5);
               },
               "anchor stands within the text"},
        Broken{"AnchorPastColumn1025InColumnMode",
               [](EditorState& s) {
                   s.selectionMode = SelectionMode::Column;
                   s.anchor = At(1, 1026);
               },
               "anchor stands within a caret's limits"},
        Broken{"BookmarkBelowTheLastLine", [](EditorState& s) { s.doc.bookmarks[4] = At(3, 1); },
               "every bookmark stands on a line of the text"},
        Broken{"ViewAboveLine1", [](EditorState& s) { s.topLine = LineNo(0); }, "view starts at line 1"},
        Broken{"GroupLeftOpen", [](EditorState& s) { s.doc.beginUndoGroup(); }, "no undo group is open"},
        Broken{"PasteWithoutItsEnd", [](EditorState& s) { s.doc.addMarker(UndoKind::PasteBegin); },
               "a paste that began has ended"},
        Broken{"PasteEndWithoutItsBegin",
               [](EditorState& s) {
                   for (UndoKind k : {UndoKind::PasteBegin, UndoKind::PasteEnd, UndoKind::PasteEnd})
                       s.doc.addMarker(k);
               },
               "a paste ends that never began"}),
    [](const auto& info) { return std::string(info.param.what); });

// What the editor's own operations leave behind passes, also at the edges:
// the caret beyond a line's end, the empty buffer, a paste whose begin fell
// off the full undo list.
TEST(StateInvariant, SoundStatesPass)
{
    EditorState empty;
    empty.checkInvariant();

    EditorState s = Make({"ab", "cd"}, At(1, 1025));
    s.selectionMode = SelectionMode::Column;
    s.anchor = At(2, 1025);
    s.checkInvariant();

    MemoryClipboard clip;
    clip.content = ClipboardContent{"x\r\ny", SelectionMode::Normal, false};
    s.selectionMode = SelectionMode::Normal;
    SetCaret(s, At(1, 2));
    PasteClipboard(s, clip);
    s.checkInvariant();
    for (std::size_t i = 0; i + 1 < kMaxUndo; ++i) TypeChar(s, 'z');
    ASSERT_EQ(s.doc.undoList().size(), kMaxUndo);
    ASSERT_EQ(s.doc.undoList().at(0).kind, UndoKind::PasteEnd);
    s.checkInvariant();
    Undo(s);
    Redo(s);
    s.checkInvariant();
}

// In builds with assertions every command checks the state it leaves.
TEST(StateInvariant, ACommandThatLeavesABrokenStateStopsTheProgram)
{
#ifdef NDEBUG
    GTEST_SKIP() << "commands check the state only in builds with assertions";
#else
    EditorState s = Make({"ab", "cd"});
    s.caret = At(3, 1);
    EXPECT_DEATH(Execute(s, Command::ecToggleMode), "caret stands within its limits");
#endif
}

} // namespace
} // namespace scrivelle

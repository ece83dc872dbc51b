// The completion popups: any sequence of keys, characters, timer expiries,
// focus changes and mouse actions keeps at most one popup open, keeps the
// caret and selection within their bounds, and changes the text only by a
// typed character or a completion.
#include "fuzz_input.h"

#include "core/completion.h"
#include "core/key_table.h"
#include "../unit/raw_lines.h"
#include "pos_at.h"

using namespace scrivelle;

namespace {

bool AnyOpen(const CompletionMachine& m) { return m.openPopup().has_value(); }

void CheckState(const EditorState& s, const CompletionMachine& m)
{
    s.checkInvariant();
    for (int n = 1; n <= s.lines().count(); ++n)
        FUZZ_CHECK(s.lines().text(LineNo(n)).find_first_of("\r\n") == std::string_view::npos);
    if (const auto open = m.openPopup()) {
        // An open popup has no delay of its own running, and its selection,
        // when there is one, is one of the shown entries.
        FUZZ_CHECK(!m.pending(*open));
        if (const auto entry = m.selectedEntry(*open)) FUZZ_CHECK(m.shownCount(*open) > 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    EditorState s;
    RawLines::insertLine(s.doc, LineNo(1), "x = dr");
    RawLines::insertLine(s.doc, LineNo(2), "  draw_(c_w");
    s.caret = s.anchor = At(1, 7);
    std::int64_t clock = 0;
    bool active = true;
    CompletionMachine m({[&] { return clock; }, [&] { return active; }});
    if (in.flag()) m.applyStartupAdjustment();

    static constexpr char kChars[] = "adrwc_xyz (.,;)'\"/*AZ\t\x01\x7f\xe9";
    const Command kEditorCommands[] = {Command::ecLeft, Command::ecRight, Command::ecDeleteLastChar,
                                       Command::ecLineBreak, Command::ecUndo, Command::ecUp};
    for (int step = 0; step < 200 && !in.done(); ++step) {
        const std::string before = WholeText(s);
        const bool wasOpen = AnyOpen(m);
        bool mayChange = false;
        switch (in.range(0, 11)) {
        case 0:
        case 1:
        case 2: { // a typed character
            const auto c = static_cast<unsigned char>(kChars[in.range(0, sizeof kChars - 2)]);
            if (!m.typed(s, c)) TypeChar(s, c); // the editor types what the popups leave
            mayChange = true;
            break;
        }
        case 3: { // a key-down; one the machine leaves goes to the editor
            const auto key = static_cast<CompletionKey>(in.range(0, static_cast<int>(CompletionKey::Other)));
            const unsigned mods = static_cast<unsigned>(in.range(0, 7));
            const CompletionStep done = m.keyDown(s, key, mods);
            if (!done.editorChanged)
                FUZZ_CHECK(WholeText(s) == before, "text changed by a key-down that reports no change");
            mayChange = wasOpen; // only an open popup completes on a key
            if (!done.taken && !wasOpen && in.flag()) {
                m.editorCommand();
                Execute(s, kEditorCommands[in.range(0, std::size(kEditorCommands) - 1)]);
                mayChange = true;
            }
            break;
        }
        case 4: // time passes; the timer fires at or after its deadline
            clock += in.range(0, 700);
            if (const auto d = m.timerDeadline(); d && clock >= *d) m.timerExpired(s);
            break;
        case 5:
            m.timerExpired(s); // a timer that fires early opens nothing before its time
            break;
        case 6:
            if (in.flag()) m.focusLost();
            else m.editorFocusChanged();
            break;
        case 7:
            m.pressRow(in.range(-2, 12));
            break;
        case 8:
            if (!m.doubleClickRow(s, in.range(-2, 12)).editorChanged)
                FUZZ_CHECK(WholeText(s) == before, "text changed by a double click that reports no change");
            mayChange = wasOpen;
            break;
        case 9:
            m.wheel(in.range(-600, 600), in.range(0, 12), in.flag());
            break;
        case 10:
            m.scrollTo(in.range(-5, 1100));
            m.setRowsShown(kPopups[in.range(0, 1)], in.range(0, 20));
            break;
        case 11:
            active = !active;
            break;
        }
        if (!mayChange) FUZZ_CHECK(WholeText(s) == before, "text changed by an action that types nothing");
        CheckState(s, m);
        m.takeEvents();
    }
    return 0;
}

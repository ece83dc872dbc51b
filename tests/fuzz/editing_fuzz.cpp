// Editing: the input plays a sequence of editor operations on a small text:
// every command of the key table, typed characters, caret and anchor
// placement, ReplaceSelection, clipboard exchange, drag and drop, Undo and
// Redo. After each step the state must be sound:
// - the editor state keeps its own rules (EditorState::checkInvariant: caret
//   and anchor within their limits, the histories well formed);
// - no line holds a CR or an LF;
// - a step that only moves the caret or selects leaves the text as it was;
// - a character index that places the caret reads back unchanged;
// - Undo followed by Redo, and a cut stream selection pasted straight back,
//   leave the text as it was;
// - the highlighter's line-end states hear of every change.
// At the end, as long as no record ever fell off either history: redoing
// whatever is left to redo, then undoing everything, gives back the text
// that was loaded, and redoing everything again gives the edited text.
//
// With SCRIVELLE_FUZZ_TRACE set in the environment, a run of one input shows
// every step and the state after it.
#include "fuzz_input.h"

#include "core/commands.h"
#include "core/highlight_line_states.h"
#include "core/highlight_syntax.h"
#include "core/highlighter.h"
#include "../unit/raw_lines.h"
#include "pos_at.h"

#include <cstdlib>
#include <optional>
#include <vector>

using namespace scrivelle;
using fuzz::Input;
using fuzz::Shown;

namespace {

constexpr int kCommandCount = static_cast<int>(Command::ecShiftTab) + 1;
constexpr std::size_t kMaxText = 1 << 16; // the run ends once the text grows past this
constexpr int kMaxSteps = 300;

using Lines = std::vector<std::string>;

Lines LinesOf(const EditorState& s)
{
    Lines out;
    s.lines().forEach(LineNo(1), [&](std::string_view line) { out.emplace_back(line); });
    return out;
}

std::size_t TextSize(const EditorState& s)
{
    std::size_t n = 0;
    s.lines().forEach(LineNo(1), [&](std::string_view line) { n += line.size() + 2; });
    return n;
}

// The empty buffer and a buffer of one empty line both hold the empty text.
bool SameText(const Lines& a, const Lines& b)
{
    if (a.size() <= 1 && b.size() <= 1) return (a.empty() ? "" : a[0]) == (b.empty() ? "" : b[0]);
    return a == b;
}

std::string Describe(const Lines& lines)
{
    std::string out = std::to_string(lines.size()) + " lines:";
    for (std::size_t i = 0; i < lines.size() && i < 12; ++i) out += " " + Shown(lines[i].substr(0, 60));
    return out;
}

// Commands that move the caret or change the selection or a mode, and never
// the text.
bool LeavesText(Command c)
{
    switch (c) {
    case Command::ecToggleMode: case Command::ecCopy: case Command::ecSelectAll:
    case Command::ecNormalSelect: case Command::ecColumnSelect: case Command::ecLineSelect:
    case Command::ecMatchBracket: case Command::ecContextHelp: case Command::ecTab: case Command::ecShiftTab:
    case Command::ecNone:
        return true;
    default:
        break;
    }
    const int v = static_cast<int>(c);
    return v <= static_cast<int>(Command::ecSelEditorBottom) ||
           (v >= static_cast<int>(Command::ecGotoMarker0) && v <= static_cast<int>(Command::ecSetMarker9));
}

const char* kInitialTexts[][6] = {
    {},
    {""},
    {"ab", "cd"},
    {"if (a) {", "\tb = 'x(';", "}", ""},
    {"  x = 1; // (", "/* [", "  ] */ y", "\t\tz"},
    {"", "", "word  next", " ", "\t"},
    {"a\tb", "#13 $ff 0x1F", "with(self) {", "    f(x, y);", "}"},
};

void Load(EditorState& s, Input& in)
{
    const int pick = in.range(0, static_cast<int>(std::size(kInitialTexts)));
    if (pick < static_cast<int>(std::size(kInitialTexts))) {
        for (const char* line : kInitialTexts[pick]) {
            if (!line) break;
            RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), line);
        }
    } else {
        // Lines from the input itself, CR and LF left out.
        const int count = in.range(1, 5);
        for (int i = 0; i < count; ++i) {
            std::string line(in.bytes(16));
            std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
            RawLines::insertLine(s.doc, LineNo(i + 1), line);
        }
    }
    in.byte(); // unused, so that the seed inputs play the steps they always played
    s.visibleLines = in.range(1, 30);
    s.visibleColumns = in.range(1, 100);
}

Pos AnyPos(Input& in, const EditorState& s)
{
    const int count = s.lines().count();
    const int line = in.range(-1, count + 1);
    const int len = s.lineLength(LineNo(std::clamp(line, 1, std::max(1, count))));
    int col = 1;
    switch (in.byte() % 4) {
    case 0: col = in.range(-1, 12); break;
    case 1: col = len + in.range(-1, 3); break;
    case 2: col = in.range(1018, 1030); break;
    default: col = in.range(1, len + 1); break;
    }
    return At(line, col);
}

std::string AnyText(Input& in)
{
    static constexpr std::string_view kPieces[] = {
        "a", "b c", "\r\n", "\r", "\n", "\n\r", "\t", " ", std::string_view("\0", 1), "(", ")", "/*", "*/",
        "'", "xyz", "0123456789", "  ", "\xE9", "{", "}", "//"};
    std::string text;
    const int n = in.range(0, 6);
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = in.byte();
        if (b < 200) text += kPieces[b % std::size(kPieces)];
        else text += in.bytes(8);
    }
    return text;
}

const bool tracing = std::getenv("SCRIVELLE_FUZZ_TRACE") != nullptr;

std::string PosText(Pos p) { return std::to_string(p.line.v) + ":" + std::to_string(p.col.v); }

// With SCRIVELLE_FUZZ_TRACE set, each step and the state after it go to
// stderr, to follow an input that breaks a rule.
void Trace(const EditorState& s, const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s %s -> caret %s anchor %s mode %d, %s\n", what, detail.c_str(), PosText(s.caret).c_str(),
                 PosText(s.anchor).c_str(), static_cast<int>(s.selectionMode), Describe(LinesOf(s)).c_str());
}

void CheckSound(const EditorState& s, const char* after)
{
    s.checkInvariant();
    s.lines().forEach(LineNo(1), [&](std::string_view line) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos,
                   std::string("after ") + after + ", " + Describe(LinesOf(s)));
    });
}

// Whether a record may have fallen off a history: a list that reached the
// limit may have dropped its oldest.
struct HistoryWatch {
    bool full = false;
    void look(const EditorState& s)
    {
        full = full || s.doc.undoList().size() >= kMaxUndo || s.doc.redoList().size() >= kMaxUndo;
    }
};

// Undoes (or redoes) until its list is empty; false when a history reached
// its limit on the way.
bool UntilEmpty(EditorState& s, bool undo, HistoryWatch& watch, LineStates& states)
{
    for (int guard = 0; !(undo ? s.doc.undoList() : s.doc.redoList()).empty(); ++guard) {
        FUZZ_CHECK(guard < 4 * static_cast<int>(kMaxUndo), "Undo or Redo makes no progress");
        const std::size_t before = (undo ? s.doc.undoList() : s.doc.redoList()).size();
        undo ? Undo(s) : Redo(s);
        FUZZ_CHECK((undo ? s.doc.undoList() : s.doc.redoList()).size() < before, "Undo or Redo took nothing off its list");
        states.sync(s);
        if (tracing) Trace(s, undo ? "final Undo" : "final Redo", "");
        CheckSound(s, undo ? "final Undo" : "final Redo");
        watch.look(s);
        if (watch.full) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    EditorState s;
    Load(s, in);
    const Lines loaded = LinesOf(s);

    static const Highlighter highlighter;
    LineStates states(s.doc);
    HighlightSyntax syntax(highlighter, &states);
    MemoryClipboard clipboard;
    const Ports ports{&clipboard, in.flag() ? &syntax : nullptr};
    states.sync(s);

    if (tracing) Trace(s, "load", "");
    HistoryWatch watch;
    for (int step = 0; step < kMaxSteps && !in.done() && TextSize(s) < kMaxText; ++step) {
        const Lines before = LinesOf(s);
        bool leavesText = false;
        const char* what = "";
        std::string detail; // for tracing
        switch (in.byte() % 17) {
        case 0: case 1: case 2: case 3: {
            const Command c = static_cast<Command>(in.range(0, kCommandCount - 1));
            what = "Execute";
            detail = std::to_string(static_cast<int>(c));
            Execute(s, c, ports);
            leavesText = LeavesText(c);
            break;
        }
        case 4: case 5: {
            const unsigned char c = in.byte();
            what = "TypeChar";
            detail = Shown(std::string(1, static_cast<char>(c)));
            TypeChar(s, c);
            break;
        }
        case 6: {
            const Pos p = AnyPos(in, s);
            const bool keep = in.flag();
            what = "SetCaret";
            detail = PosText(p) + (keep ? " keeping the selection" : "");
            SetCaret(s, p, keep);
            leavesText = true;
            break;
        }
        case 7: {
            const Pos p = AnyPos(in, s);
            what = "SetAnchor";
            detail = PosText(p);
            SetAnchor(s, p);
            leavesText = true;
            break;
        }
        case 8: {
            const std::string text = AnyText(in);
            what = "ReplaceSelection";
            detail = Shown(text);
            ReplaceSelection(s, text);
            break;
        }
        case 9:
            switch (in.byte() % 3) {
            case 0: what = "CopySelection"; CopySelection(s, clipboard); leavesText = true; break;
            case 1: what = "CutSelection"; CutSelection(s, clipboard); break;
            default: what = "PasteClipboard"; PasteClipboard(s, clipboard); break;
            }
            break;
        case 10:
            // Text placed on the clipboard by another program, or a block.
            what = "clipboard content";
            if (in.flag()) {
                clipboard.content.reset();
                detail = "none";
            } else {
                clipboard.content = ClipboardContent{AnyText(in), static_cast<SelectionMode>(in.range(0, 2)), in.flag()};
                detail = Shown(clipboard.content->text) + " mode " + std::to_string(int(clipboard.content->mode)) +
                         (clipboard.content->hasMode ? " (block)" : "");
            }
            leavesText = true;
            break;
        case 11: {
            const Pos p = AnyPos(in, s);
            const bool copy = in.flag();
            what = "DropSelection";
            detail = PosText(p) + (copy ? " copying" : "");
            DropSelection(s, p, copy);
            break;
        }
        case 12:
            if (in.flag()) {
                what = "Redo";
                Redo(s);
            } else {
                what = "Undo";
                Undo(s);
            }
            break;
        case 13: {
            const Pos p = AnyPos(in, s);
            what = "SelectWordAt";
            detail = PosText(p);
            SelectWordAt(s, p, ports.syntax);
            leavesText = true;
            break;
        }
        case 14: {
            const CharIndex index(in.range(-3, static_cast<int>(TextSize(s)) + 3));
            what = "SetSelectionStart";
            detail = std::to_string(index.v);
            SetSelectionStart(s, index);
            leavesText = true;
            // Reading the index back gives it again, wherever it landed in
            // the text: a line break counts two.
            if (index.v >= 0 && index.v < static_cast<std::int64_t>(TextSize(s)) && s.caret.col < kMaxCaretCol)
                FUZZ_CHECK(SelectionStart(s) == index, "index " + std::to_string(index.v) + " reads back as " +
                                                           std::to_string(SelectionStart(s).v));
            break;
        }
        case 15:
            // Undo straight after an edit, then Redo, gives the edited text
            // back, when nothing older waits to be redone.
            if (!s.doc.redoList().empty() || s.doc.undoList().size() + 2 >= kMaxUndo) break;
            what = "Undo and Redo";
            Undo(s);
            states.sync(s);
            CheckSound(s, "Undo");
            Redo(s);
            FUZZ_CHECK(SameText(LinesOf(s), before), "Undo and Redo gave " + Describe(LinesOf(s)) + ", not " + Describe(before));
            break;
        case 16: {
            // Cutting a stream selection and pasting it straight back leaves
            // the text as it was (pasting stops at a NUL, so none may be in it).
            if (s.selectionMode != SelectionMode::Normal) break;
            const std::string selected = SelectedText(s);
            if (selected.empty() || selected.find('\0') != std::string::npos) break;
            what = "CutSelection and PasteClipboard";
            detail = Shown(selected);
            CutSelection(s, clipboard);
            states.sync(s);
            CheckSound(s, "CutSelection");
            PasteClipboard(s, clipboard);
            leavesText = true;
            break;
        }
        }
        states.sync(s);
        if (tracing) Trace(s, what, detail);
        CheckSound(s, what);
        // Every change reaches the highlighter's states, which the view then
        // asks for the caret's line.
        if (!s.lines().empty()) {
            const LineNo n(std::min(s.caret.line.v, s.lines().count()));
            FUZZ_CHECK(states.startState(n) == StartStateByFullPass(s.lines(), n),
                       std::string("the line-end states missed a change by ") + what);
        }
        if (leavesText)
            FUZZ_CHECK(LinesOf(s) == before, std::string(what) + " changed the text: " + Describe(before) + " became " +
                                                 Describe(LinesOf(s)));
        watch.look(s);
    }

    if (watch.full) return 0;
    if (!UntilEmpty(s, false, watch, states)) return 0;
    const Lines edited = LinesOf(s);
    if (!UntilEmpty(s, true, watch, states)) return 0;
    FUZZ_CHECK(SameText(LinesOf(s), loaded),
               "undoing everything gave " + Describe(LinesOf(s)) + ", not the loaded " + Describe(loaded));
    if (!UntilEmpty(s, false, watch, states)) return 0;
    FUZZ_CHECK(SameText(LinesOf(s), edited),
               "redoing everything gave " + Describe(LinesOf(s)) + ", not the edited " + Describe(edited));
    return 0;
}

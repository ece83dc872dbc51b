// The private clipboard block: any bytes either decode and paste, or fail
// with exactly "Clipboard paste operation failed." and change nothing.
//
// The input is the block itself. A small model says which blocks are valid
// (a mode byte 0 to 2, then the text up to a NUL) and what a paste in normal
// or line mode makes of the text; every paste must be one step of Undo and
// come back with Redo.
#include "fuzz_input.h"

#include "core/clipboard_block.h"
#include "core/commands.h"
#include "core/failure.h"
#include "../unit/raw_lines.h"
#include "pos_at.h"

#include <optional>
#include <vector>

using namespace scrivelle;
using fuzz::Shown;

namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const EditorState& s)
{
    Lines out;
    s.lines().forEach(LineNo(1), [&](std::string_view line) { out.emplace_back(line); });
    return out;
}

// A clipboard that holds the block's bytes and decodes them when asked, as
// the desktop's clipboard does.
class BlockClipboard : public ClipboardPort {
public:
    explicit BlockClipboard(std::string_view block) : block_(block) {}
    void put(const ClipboardContent& content) override { block_ = EncodeClipboardBlock(content); }
    std::optional<ClipboardContent> get() override { return DecodeClipboardBlock(block_); }

private:
    std::string block_;
};

struct ModelBlock {
    bool valid = false;
    SelectionMode mode = SelectionMode::Normal;
    std::string text;
};

ModelBlock Decoded(std::string_view b)
{
    ModelBlock m;
    if (b.empty() || static_cast<unsigned char>(b[0]) > 2) return m;
    for (std::size_t i = 1; i < b.size(); ++i) {
        if (b[i] == '\0') {
            m.valid = true;
            m.mode = static_cast<SelectionMode>(b[0]);
            m.text = std::string(b.substr(1, i - 1));
            break;
        }
    }
    return m;
}

// The pieces of text between its line breaks (CR LF, CR, LF).
Lines Pieces(std::string_view text)
{
    Lines out{""};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += text[i];
        }
    }
    return out;
}

// The lines after inserting text at line n, column col (padding with blanks
// up to a column beyond the end).
Lines Inserted(Lines lines, int n, int col, std::string_view text)
{
    std::string& line = lines[static_cast<std::size_t>(n - 1)];
    if (static_cast<int>(line.size()) < col - 1) line.resize(static_cast<std::size_t>(col - 1), ' ');
    const std::string head = line.substr(0, static_cast<std::size_t>(col - 1));
    const std::string tail = line.substr(static_cast<std::size_t>(col - 1));
    const Lines pieces = Pieces(text);
    Lines made;
    for (std::size_t i = 0; i < pieces.size(); ++i) made.push_back(pieces[i]);
    made.front().insert(0, head);
    made.back() += tail;
    lines.erase(lines.begin() + (n - 1));
    lines.insert(lines.begin() + (n - 1), made.begin(), made.end());
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    const ModelBlock model = Decoded(block);

    // Decoding alone.
    try {
        const ClipboardContent c = DecodeClipboardBlock(block);
        FUZZ_CHECK(model.valid, "decoded the invalid block " + Shown(block));
        FUZZ_CHECK(c.hasMode && c.mode == model.mode);
        FUZZ_CHECK(c.text == model.text, "decoded " + Shown(c.text) + ", expected " + Shown(model.text));
        FUZZ_CHECK(DecodeClipboardBlock(EncodeClipboardBlock(c)).text == c.text);
    } catch (const Failure& f) {
        FUZZ_CHECK(!model.valid, "refused the valid block " + Shown(block));
        FUZZ_CHECK(std::string_view(f.what()) == "Clipboard paste operation failed.", f.what());
    }

    // Pasting it into a small text, with the caret somewhere that the size
    // of the block chooses, at times over a selection.
    EditorState s;
    for (const char* line : {"alpha", "\tbeta gamma", "", "delta"}) RawLines::insertLine(s.doc, LineNo(s.lines().count() + 1), line);
    s.selectionMode = static_cast<SelectionMode>(size % 3);
    const Pos caret = At(static_cast<int>(size / 3 % 4) + 1, static_cast<int>(size / 12 % 9) + 1);
    SetCaret(s, caret); // the anchor with its clamp to the text
    const bool selected = size / 108 % 3 == 1;
    if (selected) SetAnchor(s, At(1, 3));
    const Lines before = LinesOf(s);
    const Pos caretBefore = s.caret, anchorBefore = s.anchor;

    BlockClipboard clipboard(block);
    try {
        PasteClipboard(s, clipboard);
        s.checkInvariant();
        FUZZ_CHECK(model.valid, "pasted the invalid block " + Shown(block));
    } catch (const Failure& f) {
        s.checkInvariant();
        FUZZ_CHECK(!model.valid, "refused to paste the valid block " + Shown(block));
        FUZZ_CHECK(std::string_view(f.what()) == "Clipboard paste operation failed.", f.what());
        FUZZ_CHECK(LinesOf(s) == before, "a failed paste changed the text");
        FUZZ_CHECK(s.caret == caretBefore && s.anchor == anchorBefore, "a failed paste moved the caret");
        FUZZ_CHECK(s.doc.undoList().empty() && s.doc.redoList().empty(), "a failed paste left undo records");
        return 0;
    }

    const Lines after = LinesOf(s);
    if (model.text.empty()) {
        FUZZ_CHECK(after == before && s.doc.undoList().empty(), "an empty block changed something");
        return 0;
    }
    if (!selected) {
        std::optional<Lines> expected;
        if (model.mode == SelectionMode::Normal) {
            expected = Inserted(before, caret.line.v, caret.col.v, model.text);
        } else if (model.mode == SelectionMode::Line) {
            // Whole lines above the caret's line; the text ends with a break.
            std::string whole = model.text;
            if (whole.back() != '\r' && whole.back() != '\n') whole += "\r\n";
            expected = Inserted(before, caret.line.v, 1, whole);
        }
        if (expected)
            FUZZ_CHECK(after == *expected, "pasting " + Shown(block) + " at " + std::to_string(caret.line.v) + ":" +
                                               std::to_string(caret.col.v) + " gave a different text");
    }
    for (const std::string& line : after) FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);

    Undo(s);
    s.checkInvariant();
    FUZZ_CHECK(LinesOf(s) == before, "Undo did not take the paste back");
    FUZZ_CHECK(s.doc.undoList().empty(), "the paste was more than one step of Undo");
    Redo(s);
    s.checkInvariant();
    FUZZ_CHECK(LinesOf(s) == after, "Redo did not paste again");
    return 0;
}

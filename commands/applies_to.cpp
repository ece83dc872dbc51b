#include "commands/applies_to.h"

#include "core/caret_view.h"
#include "core/commands.h"
#include "core/up_to_nul.h"

#include <algorithm>
#include <cstdint>

namespace scrivelle {

namespace {

// The place that SetSelectionStart finds, before its clamp, for the
// character index `offset` characters on from the start of line `from`
// (every line break counting two), walking from that line instead of from
// the start of the text. Here the offset is at most a caret's column, so the
// walk crosses a few lines at most.
Pos IndexPlace(const EditorState& s, LineNo from, std::int64_t offset)
{
    const int count = s.lines().count();
    for (int n = from.v; n <= count; ++n) {
        const int len = s.lineLength(LineNo(n));
        if (offset < len + 2) return Pos(LineNo(n), ColNo(static_cast<int>(std::max<std::int64_t>(offset + 1, 1))));
        offset -= len + 2;
    }
    return Pos(LineNo(count + 1), ColNo(1));
}

// One step of the wrap, with the view following the caret as it does after
// every operation of the editor.
template <class Step>
void Then(EditorState& s, Step step)
{
    step();
    ScrollCaretIntoView(s);
}

void WrapOnce(EditorState& s, const std::string& header)
{
    // SelectionStart as a line and the offset into it: the character index
    // of the selection's start (or the caret), beyond the line's end too.
    const Pos begin = SelectionStartPlace(s);
    const LineNo line = begin.line;
    const std::int64_t column = begin.col.v - 1;

    Then(s, [&] { SetCaret(s, Pos(LineNo(1), ColNo(1))); });
    Then(s, [&] { ReplaceSelection(s, header); });
    Then(s, [&] { SetCaret(s, Pos(s.lines().last(), ColNo::fromOffset(s.lineLength(s.lines().last())))); });
    Then(s, [&] { ReplaceSelection(s, "}"); });
    // The caret goes back to its old character index plus the header's
    // length: the header holds no line break, so every old character moved
    // on by exactly that. Line 1 grew by what went in of the header, which
    // stops at a NUL, so on a later line the index lies that much less far
    // into it.
    const auto headerLength = static_cast<std::int64_t>(header.size());
    const auto inserted = static_cast<std::int64_t>(UpToNul(header).size());
    const std::int64_t offset = column + headerLength - (line.v == 1 ? 0 : inserted);
    Then(s, [&] { SetCaret(s, IndexPlace(s, line, offset)); });
}

} // namespace

std::string AppliesToHeader(AppliesTo choice, std::string_view objectName)
{
    switch (choice) {
    case AppliesTo::Self:
        return "with(self) {";
    case AppliesTo::Other:
        return "with(other) {";
    case AppliesTo::Object:
        break;
    }
    return "with(" + std::string(objectName) + ") {";
}

void WrapScript(EditorState& s, const AppliesToBar& bar)
{
    if (bar.objectChecked) WrapOnce(s, AppliesToHeader(AppliesTo::Object, bar.objectName));
    if (bar.otherChecked) WrapOnce(s, AppliesToHeader(AppliesTo::Other, bar.objectName));
    if (bar.selfChecked) WrapOnce(s, AppliesToHeader(AppliesTo::Self, bar.objectName));
}

} // namespace scrivelle

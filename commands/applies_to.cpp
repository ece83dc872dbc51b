#include "commands/applies_to.h"

#include <cstdint>

namespace scrivelle {

namespace {

void WrapOnce(EditorOps& editor, const std::string& header)
{
    const CharIndex start = editor.SelectionStart();
    editor.FocusEditor();
    editor.SelectionStart(CharIndex(0));
    editor.ReplaceSelection(header);
    editor.FocusEditor();
    editor.SelectionStart(CharIndex(static_cast<std::int64_t>(editor.WholeText().size())));
    editor.ReplaceSelection("}");
    editor.FocusEditor();
    // The header holds no line break, so every old character moved on by
    // exactly its length.
    editor.SelectionStart(CharIndex(start.v + static_cast<std::int64_t>(header.size())));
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

void WrapScript(EditorOps& editor, const AppliesToBar& bar)
{
    if (bar.objectChecked) WrapOnce(editor, AppliesToHeader(AppliesTo::Object, bar.objectName));
    if (bar.otherChecked) WrapOnce(editor, AppliesToHeader(AppliesTo::Other, bar.objectName));
    if (bar.selfChecked) WrapOnce(editor, AppliesToHeader(AppliesTo::Self, bar.objectName));
}

} // namespace scrivelle

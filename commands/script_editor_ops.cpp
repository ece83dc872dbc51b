/*
 * Passes each script-command operation on unchanged to the ScriptEditor it holds by reference, so
 * that callers need only the EditorOps interface. It keeps no state of its own, and the referenced
 * editor must outlive it.
 */
#include "commands/script_editor_ops.h"

#include "widgets/script_editor.h"

namespace scrivelle {

std::string ScriptEditorOps::WholeText() const { return editor_.WholeText(); }
CharIndex ScriptEditorOps::SelectionStart() const { return editor_.SelectionStart(); }
void ScriptEditorOps::SelectionStart(CharIndex index) { editor_.SelectionStart(index); }
void ScriptEditorOps::ReplaceSelection(std::string_view text) { editor_.ReplaceSelection(text); }
void ScriptEditorOps::FocusEditor() { editor_.FocusEditor(); }
void ScriptEditorOps::LoadScriptFile(const std::string& path) { editor_.LoadScriptFile(path); }
void ScriptEditorOps::SaveScriptFile(const std::string& path) const { editor_.SaveScriptFile(path); }

} // namespace scrivelle

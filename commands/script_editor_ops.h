// The script commands' editor operations on the editor on screen, which
// repaints and scrolls the caret into view after each of them.
#pragma once

#include "commands/editor_ops.h"

namespace scrivelle {

class ScriptEditor;

class ScriptEditorOps : public EditorOps {
public:
    explicit ScriptEditorOps(ScriptEditor& editor) : editor_(editor) {}

    std::string WholeText() const override;
    CharIndex SelectionStart() const override;
    void SelectionStart(CharIndex index) override;
    void ReplaceSelection(std::string_view text) override;
    void FocusEditor() override;
    void LoadScriptFile(const std::string& path) override;
    void SaveScriptFile(const std::string& path) const override;

private:
    ScriptEditor& editor_;
};

} // namespace scrivelle

// The editor operations that the script commands work through. The editor on
// screen and a bare EditorState both offer them, so a command behaves the same
// in the window and in a test.
#pragma once

#include "core/commands.h"
#include "core/coords.h"
#include "core/editor_state.h"

#include <string>
#include <string_view>

namespace scrivelle {

class EditorOps {
public:
    virtual ~EditorOps() = default;

    virtual std::string WholeText() const = 0;
    // The character index of the selection's start, or of the caret.
    virtual CharIndex SelectionStart() const = 0;
    // Puts the caret at the index and drops the selection.
    virtual void SelectionStart(CharIndex index) = 0;
    virtual void ReplaceSelection(std::string_view text) = 0;
    virtual void FocusEditor() = 0;
    // Both throw Failure, and a failed load leaves the text as it was.
    virtual void LoadScriptFile(const std::string& path) = 0;
    virtual void SaveScriptFile(const std::string& path) const = 0;
};

// The operations on an EditorState alone; there is no focus to give.
class StateEditorOps : public EditorOps {
public:
    explicit StateEditorOps(EditorState& state) : state_(state) {}

    std::string WholeText() const override { return scrivelle::WholeText(state_); }
    CharIndex SelectionStart() const override { return scrivelle::SelectionStart(state_); }
    void SelectionStart(CharIndex index) override { SetSelectionStart(state_, index); }
    void ReplaceSelection(std::string_view text) override { scrivelle::ReplaceSelection(state_, text); }
    void FocusEditor() override {}
    void LoadScriptFile(const std::string& path) override { scrivelle::LoadScriptFile(state_, path); }
    void SaveScriptFile(const std::string& path) const override { scrivelle::SaveScriptFile(state_, path); }

private:
    EditorState& state_;
};

} // namespace scrivelle

/*
 * Applies a prepared list of replacements to the document inside one undo group.
 */
#include "replace_run.h"

#include "edits.h"

#include <algorithm>

namespace scrivelle {

void ReplaceRun(EditorState& s, std::shared_ptr<const ReplaceRunData> run)
{
    const CommandEndCheck check(s);
    if (!run || run->changes.empty()) return;
    UndoGroup group(s);
    // The record takes caret and anchor here, before CollapseTo moves them.
    const Pos after =
        s.doc.replaceRun(EditInfo{UndoKind::ReplaceRun, SelectionMode::Normal, s.caret, s.anchor}, std::move(run));
    edits::CollapseTo(s, s.clampCaret(after));
}

} // namespace scrivelle

// The program's own command keys: the keys of the commands that are neither
// the editor's (its key table, key_table.h) nor a completion popup's
// shortcut. Find and Replace, Find Next, Find Previous, Go to line and the
// syntax check's next error; a command to come adds its key here.
//
// The one table that the editor and the popups both read: in the editor such
// a key is taken before anything else sees it. It ends a pending opening of
// a popup, closes an open popup without completing (an open popup lets it
// through), and then its command runs; its character is typed nowhere.
#pragma once

#include "key_table.h"

#include <optional>
#include <span>

namespace scrivelle {

enum class ProgramCommand {
    FindReplace,  // Ctrl+H
    FindNext,     // F3
    FindPrevious, // Shift+F3
    GoToLine,     // Ctrl+L
    NextError,    // F9
};

struct CommandKey {
    Key key;
    unsigned modifiers; // Modifier bits, exactly these held
    ProgramCommand command;
};

// The whole table, in the order above.
std::span<const CommandKey> CommandKeys();
// The command of a key with exactly these modifiers, when it is one of them.
std::optional<ProgramCommand> LookupCommandKey(Key key, unsigned modifiers);

} // namespace scrivelle

// The settings of the two completion popups: the built-in functions popup
// and the constants and variables popup, with their titles, word lists,
// trigger characters, end-of-token characters, shortcuts and opening delay.
//
// Only one set of behaviours exists (the list limited to the matched text,
// the opening delay, completion by an end-of-token character, by Tab and by
// Enter), so the settings carry no option flags.
#pragma once

#include "key_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

// The keys that the popups tell apart; every other key is Other.
enum class CompletionKey {
    Tab, Enter, Escape, Up, Down, PageUp, PageDown, Home, End,
    Backspace, Left, Right, Delete, F, G, Other,
};

struct CompletionSettings {
    std::string title;
    std::vector<std::string> itemList;
    // Typed in the editor, each starts the opening delay.
    std::string triggerChars;
    // They end the current text; typed into the open popup, they complete.
    std::string endOfTokenChr;
    // The key combination that opens the popup at once.
    CompletionKey shortCutKey = CompletionKey::Other;
    unsigned shortCutModifiers = Ctrl;
    int timerInterval = 500; // ms
};

// The entry that the start-up adjustment appends to the built-in functions
// list; it is listed, matched and inserted as it stands, backslashes included.
inline constexpr std::string_view kAppendedFunctionEntry =
    "constructor\\column()\\style(+B)blah\\style{-B}(AOwner: TCustomSynEdit)";
inline constexpr std::string_view kLetterTriggers = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// "Build-in functions": the 1022 function entries, trigger ".", Ctrl+F.
CompletionSettings SynCompletionProposal1Settings();
// "Constants and variables": the 436 entries, triggers ".,(=-+*\", Ctrl+G.
CompletionSettings SynCompletionProposal2Settings();

// Made once after a script has been loaded: appends the extra entry to the
// built-in functions list and makes the 52 letters its trigger characters.
void ApplyStartupAdjustment(CompletionSettings& proposal1);

} // namespace scrivelle

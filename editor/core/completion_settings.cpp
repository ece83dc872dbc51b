/*
 * Builds the starting settings of the two completion popups out of the word lists in the
 * vocabulary; both come from one helper and differ in title, words, trigger characters and
 * shortcut key alone.
 */
#include "completion_settings.h"

#include "vocabulary/vocabulary.h"

namespace scrivelle {

namespace {

constexpr std::string_view kEndOfToken = "()[]. ";

// A popup of `items`, as both popups are made but for these.
CompletionSettings Proposal(std::string_view title, const std::vector<std::string_view>& items,
                            std::string_view triggerChars, CompletionKey shortCutKey)
{
    CompletionSettings s;
    s.title = title;
    s.itemList.assign(items.begin(), items.end());
    s.triggerChars = triggerChars;
    s.endOfTokenChr = kEndOfToken;
    s.shortCutKey = shortCutKey;
    return s;
}

} // namespace

CompletionSettings SynCompletionProposal1Settings()
{
    return Proposal("Build-in functions", vocabulary::Functions(), ".", CompletionKey::F);
}

CompletionSettings SynCompletionProposal2Settings()
{
    return Proposal("Constants and variables", vocabulary::Constants(), ".,(=-+*\\", CompletionKey::G);
}

void ApplyStartupAdjustment(CompletionSettings& proposal1)
{
    // Call this once: a second call would append the entry again. The triggers are replaced, so
    // "." no longer starts the delay.
    proposal1.itemList.emplace_back(kAppendedFunctionEntry);
    proposal1.triggerChars = kLetterTriggers;
}

} // namespace scrivelle

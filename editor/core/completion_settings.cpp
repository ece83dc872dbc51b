/*
 * Builds the settings of the two popups, copying the vocabulary's words into a fresh set on each
 * call. Shortcut modifiers and delay keep their defaults. ApplyStartupAdjustment changes a set in
 * place and would append its entry again on a second call.
 */
#include "completion_settings.h"

#include "vocabulary/vocabulary.h"

namespace scrivelle {

namespace {

constexpr std::string_view kEndOfToken = "()[]. ";

std::vector<std::string> Copy(const std::vector<std::string_view>& list)
{
    return {list.begin(), list.end()};
}

} // namespace

CompletionSettings SynCompletionProposal1Settings()
{
    CompletionSettings s;
    s.title = "Build-in functions";
    s.itemList = Copy(vocabulary::Functions());
    s.triggerChars = ".";
    s.endOfTokenChr = kEndOfToken;
    s.shortCutKey = CompletionKey::F;
    return s;
}

CompletionSettings SynCompletionProposal2Settings()
{
    CompletionSettings s;
    s.title = "Constants and variables";
    s.itemList = Copy(vocabulary::Constants());
    s.triggerChars = ".,(=-+*\\";
    s.endOfTokenChr = kEndOfToken;
    s.shortCutKey = CompletionKey::G;
    return s;
}

void ApplyStartupAdjustment(CompletionSettings& proposal1)
{
    proposal1.itemList.emplace_back(kAppendedFunctionEntry);
    // The letters replace the "." set before.
    proposal1.triggerChars = kLetterTriggers;
}

} // namespace scrivelle

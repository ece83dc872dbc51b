// Where a completion starts and ends on the caret's line: the current text
// in front of the caret, the end of the word at the caret, and the matching
// of entries against the current text.
#pragma once

#include "coords.h"
#include "ports.h"

#include <string>
#include <string_view>
#include <vector>

namespace scrivelle {

struct CurrentText {
    ColNo start;      // column of its first character (the caret's when empty)
    std::string text;
};

// The text in front of `caret` back to the line's start, a character of code
// 32 or less, or one of `endOfToken`. Beyond the line's end it is empty.
CurrentText ScanCurrentText(std::string_view line, ColNo caret, std::string_view endOfToken);

// The first column at or after `caret` whose character is not a word
// character; one past the line's last character when there is none.
ColNo WordEnd(std::string_view line, ColNo caret, const SyntaxPort* syntax);

// Whether `entry` begins with `text`: the letters A to Z and a to z compare
// without regard to case, every other character only with itself.
bool BeginsWith(std::string_view entry, std::string_view text);

// The indexes of the entries of `items` that begin with `text`, in order,
// duplicates included.
void MatchEntries(const std::vector<std::string>& items, std::string_view text, std::vector<int>& out);

} // namespace scrivelle

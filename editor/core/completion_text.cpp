/*
 * Scans one line from the caret, back over the current text and forward to the word's end, and
 * filters entries by a text. The functions keep no state. Columns from 1 become byte offsets from
 * 0 on entry and turn back on return.
 */
#include "completion_text.h"

#include <algorithm>

namespace scrivelle {

namespace {

// ASCII letters folded to lower case; every other byte stays itself.
constexpr unsigned char Fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

} // namespace

CurrentText ScanCurrentText(std::string_view line, ColNo caret, std::string_view endOfToken)
{
    const int end = caret.offset(); // characters in front of the caret
    if (end > static_cast<int>(line.size()) || end <= 0) return {caret, {}};
    int from = end;
    while (from > 0) {
        // Unsigned, so that bytes from 128 up do not turn negative and stop the scan.
        const unsigned char c = static_cast<unsigned char>(line[from - 1]);
        if (c <= 32 || endOfToken.find(static_cast<char>(c)) != std::string_view::npos) break;
        --from;
    }
    return {ColNo::fromOffset(from), std::string(line.substr(from, end - from))};
}

ColNo WordEnd(std::string_view line, ColNo caret, const SyntaxPort* syntax)
{
    const int len = static_cast<int>(line.size());
    int i = std::max(0, caret.offset());
    while (i < len && IsWordChar(syntax, static_cast<unsigned char>(line[i]))) ++i;
    // A caret in column 10 of a 4-character line skips the loop and gives column 5.
    return ColNo::fromOffset(std::min(i, len));
}

bool BeginsWith(std::string_view entry, std::string_view text)
{
    if (entry.size() < text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Fold(static_cast<unsigned char>(entry[i])) != Fold(static_cast<unsigned char>(text[i]))) return false;
    // An empty text gets here without comparing, so it matches every entry.
    return true;
}

void MatchEntries(const std::vector<std::string>& items, std::string_view text, std::vector<int>& out)
{
    out.clear();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (BeginsWith(items[i], text)) out.push_back(static_cast<int>(i));
}

} // namespace scrivelle

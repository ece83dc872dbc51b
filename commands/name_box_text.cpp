#include "commands/name_box_text.h"

#include <algorithm>
#include <utility>

namespace scrivelle {

namespace {

bool EndsTheLine(char16_t c) { return c == u'\r' || c == u'\n' || c == u'\0'; }

bool IsHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

} // namespace

NameBoxText OneScriptLine(std::u16string_view text, std::size_t caret, bool (*scriptHolds)(char32_t))
{
    caret = std::min(caret, text.size());
    const auto lineEnd = [text](std::size_t from) {
        while (from < text.size() && !EndsTheLine(text[from])) ++from;
        return from;
    };
    // The stretches of `text` that stay: up to the first line end and, when
    // the edit put that in, from the caret on to the next one.
    const std::size_t first = lineEnd(0);
    const std::pair<std::size_t, std::size_t> kept[] = {
        {0, first}, first < caret ? std::pair{caret, lineEnd(caret)} : std::pair{first, first}};

    NameBoxText out;
    out.text.reserve(text.size());
    for (const auto& [from, to] : kept) {
        for (std::size_t i = from; i < to; ++i) {
            const std::size_t start = i;
            const char16_t c = text[i];
            if (IsHigh(c) && i + 1 < to && IsLow(text[i + 1])) {
                const char32_t full = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
                if (scriptHolds(full)) out.text.append(text.substr(i, 2));
                else out.text.push_back(u'?');
                ++i;
            } else if (IsHigh(c) || IsLow(c) || !scriptHolds(c)) {
                out.text.push_back(u'?');
            } else {
                out.text.push_back(c);
            }
            // The caret stays behind what stood in front of it.
            if (start < caret) out.caret = out.text.size();
        }
    }
    return out;
}

} // namespace scrivelle

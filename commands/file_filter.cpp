/*
 * Turns a bar-separated filter string into Qt's name filter syntax. The string is cut at the bars,
 * the parts are taken in pairs, and each pattern list is cut again at its semicolons, trimmed and
 * joined with blanks.
 */
#include "commands/file_filter.h"

#include <vector>

namespace scrivelle {

namespace {

// The parts are views into `text`, so they hold only while its characters live. An empty text
// gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char at)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t bar = text.find(at);
        parts.push_back(text.substr(0, bar));
        if (bar == std::string_view::npos) return parts;
        text.remove_prefix(bar + 1);
    }
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string QtPatterns(std::string_view patterns)
{
    std::string out;
    for (std::string_view p : Split(patterns, ';')) {
        p = Trimmed(p);
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out.empty() ? std::string("*") : out;
}

} // namespace

std::string QtNameFilter(std::string_view filter)
{
    const std::vector<std::string_view> parts = Split(filter, '|');
    std::string out;
    // "A|*.a; *.b|C" has three parts and becomes "A (*.a *.b);;C (*)": the unpaired last
    // description gets an empty list, which QtPatterns turns into "*".
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        if (!out.empty()) out += ";;";
        out += parts[i];
        out += " (";
        out += QtPatterns(i + 1 < parts.size() ? parts[i + 1] : std::string_view());
        out += ')';
    }
    return out;
}

} // namespace scrivelle

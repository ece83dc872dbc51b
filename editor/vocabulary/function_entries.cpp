/*
 * Turns the list of built-in functions into signatures that can be looked up by name. The first
 * call of FindFunction parses the entries of Functions() into a vector kept in name order; later
 * calls only search it. Parsed entries hold views, not copies, so they rely on the list's bytes
 * staying in place.
 */
#include "vocabulary/function_entries.h"

#include "vocabulary/vocabulary.h"

#include <algorithm>

namespace scrivelle::vocabulary {

FunctionEntry ParseFunctionEntry(std::string_view entry)
{
    FunctionEntry f;
    f.text = entry;
    const std::size_t open = entry.find('(');
    if (open == std::string_view::npos) {
        f.name = entry;
        return f;
    }
    f.name = entry.substr(0, open);
    std::size_t close = entry.rfind(')');
    // Without a usable ")" the list runs to the entry's end: "f(a" gives close = 3 and the list
    // "a".
    if (close == std::string_view::npos || close < open) close = entry.size();
    const std::string_view list = entry.substr(open + 1, close - open - 1);
    // "f()" must leave here, as the loop would add one empty parameter.
    if (list.empty()) return f;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        const std::string_view param = list.substr(from, comma == std::string_view::npos ? list.size() - from : comma - from);
        if (param == "...") f.variadic = true;
        else f.params.push_back(param);
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return f;
}

namespace {

struct Index {
    std::vector<FunctionEntry> byName; // sorted by name, the first of each name only
    Index()
    {
        for (const std::string_view entry : Functions()) {
            FunctionEntry f = ParseFunctionEntry(entry);
            const auto at = std::lower_bound(byName.begin(), byName.end(), f.name,
                                             [](const FunctionEntry& e, std::string_view n) { return e.name < n; });
            if (at != byName.end() && at->name == f.name) continue;
            byName.insert(at, std::move(f));
        }
    }
};

} // namespace

const FunctionEntry* FindFunction(std::string_view name)
{
    static const Index index;
    const auto at = std::lower_bound(index.byName.begin(), index.byName.end(), name,
                                     [](const FunctionEntry& e, std::string_view n) { return e.name < n; });
    // The index is const once built, so the pointer stays valid between calls.
    return at != index.byName.end() && at->name == name ? &*at : nullptr;
}

} // namespace scrivelle::vocabulary

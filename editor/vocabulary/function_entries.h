// The built-in functions' entries read as signatures: each entry of the
// functions list ("point_distance(x1,y1,x2,y2)") cut into the function's
// name and its parameters, found by name. What the argument hint of a call
// shows; the list itself stays as the popup has it.
#pragma once

#include <string_view>
#include <vector>

namespace scrivelle::vocabulary {

struct FunctionEntry {
    std::string_view text;                 // the whole entry, as the list holds it
    std::string_view name;                 // up to the "("
    std::vector<std::string_view> params;  // the named parameters, views into `text`, "..." not among them
    bool variadic = false;                 // the list ends with "...": any number more may follow
};

// Cuts an entry "name(a,b,...)" (anything after its ")" kept in `text`
// only); an entry without parentheses is a name with no parameters.
FunctionEntry ParseFunctionEntry(std::string_view entry);

// The entry of the built-in function of that name (names compare exactly,
// case included, as Game Maker's do), or none. A name listed twice gives
// its first entry.
const FunctionEntry* FindFunction(std::string_view name);

} // namespace scrivelle::vocabulary

/*
 * Finds the call around the caret, looks its name up in the vocabulary and turns the argument's
 * index into a range of the entry's text; outside a call, or for a name the vocabulary lacks,
 * there is no hint.
 */
#include "argument_hint.h"

namespace scrivelle::gml {

ArgumentHint HintFor(const vocabulary::FunctionEntry& f, int argument)
{
    ArgumentHint h;
    h.entry = f.text;
    h.argument = argument;
    const int named = static_cast<int>(f.params.size());
    int marked = argument;
    if (argument >= named) {
        if (f.variadic && named > 0) {
            // With three named parameters, argument 5 marks index 2.
            marked = named - 1;
        } else {
            // No parameters: the first argument is the empty list itself.
            h.pastCount = !(named == 0 && argument == 0);
            return h;
        }
    }
    const std::string_view p = f.params[static_cast<std::size_t>(marked)];
    // Parameters are views into the entry's own text, so subtracting the two data pointers gives
    // the offset.
    h.markFrom = static_cast<int>(p.data() - f.text.data());
    h.markTo = h.markFrom + static_cast<int>(p.size());
    return h;
}

std::optional<ArgumentHint> ArgumentHintAt(const LineBuffer& lines, Pos caret, const StartsInComment& startsInComment)
{
    const std::optional<EnclosingCall> call = FindEnclosingCall(lines, caret, startsInComment);
    if (!call) return std::nullopt;
    const vocabulary::FunctionEntry* f = vocabulary::FindFunction(call->name);
    if (!f) return std::nullopt;
    ArgumentHint h = HintFor(*f, call->argument);
    h.namePos = call->namePos;
    return h;
}

} // namespace scrivelle::gml

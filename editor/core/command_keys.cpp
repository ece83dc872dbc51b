/*
 * Finds a program command by scanning a fixed table; modifiers must be equal bit for bit, so
 * Shift+F3 gives FindPrevious but Ctrl+F3 nothing.
 */
#include "command_keys.h"

namespace scrivelle {

namespace {

constexpr CommandKey kCommandKeys[] = {
    {Key::H, Ctrl, ProgramCommand::FindReplace},
    {Key::F3, NoMod, ProgramCommand::FindNext},
    {Key::F3, Shift, ProgramCommand::FindPrevious},
    {Key::L, Ctrl, ProgramCommand::GoToLine},
    {Key::F9, NoMod, ProgramCommand::NextError},
};

} // namespace

// The span views a static array and stays valid throughout.
std::span<const CommandKey> CommandKeys() { return kCommandKeys; }

std::optional<ProgramCommand> LookupCommandKey(Key key, unsigned modifiers)
{
    for (const CommandKey& k : kCommandKeys)
        if (k.key == key && k.modifiers == modifiers) return k.command;
    return std::nullopt;
}

} // namespace scrivelle

/*
 * Turns a key press into an editor command in two stages. A linear scan of a fixed table looks for
 * the exact pair of key and modifiers; failing that, the digit keys with Ctrl or Ctrl+Shift get
 * their marker command by arithmetic. A combination that neither stage knows yields no command.
 */
#include "key_table.h"

#include <array>

namespace scrivelle {

namespace {

// One row of the table; mods holds the complete set of modifier bits, not a minimum.
struct Binding {
    Key key;
    unsigned mods;
    Command command;
};

// Short names to keep the rows narrow. They don't clash with the letter keys, since Key is a
// scoped enum: Key::C is a key, C alone is Ctrl.
constexpr unsigned S = Shift, C = Ctrl, A = Alt;

// Each pair of key and modifiers stands here once, so the order of rows doesn't matter, though
// several pairs may lead to one command, as Ctrl+C and Ctrl+Insert do.
constexpr Binding kTable[] = {
    {Key::Left, NoMod, Command::ecLeft}, {Key::Left, S, Command::ecSelLeft},
    {Key::Left, C, Command::ecWordLeft}, {Key::Left, C | S, Command::ecSelWordLeft},
    {Key::Right, NoMod, Command::ecRight}, {Key::Right, S, Command::ecSelRight},
    {Key::Right, C, Command::ecWordRight}, {Key::Right, C | S, Command::ecSelWordRight},
    {Key::Up, NoMod, Command::ecUp}, {Key::Up, S, Command::ecSelUp}, {Key::Up, C, Command::ecScrollUp},
    {Key::Down, NoMod, Command::ecDown}, {Key::Down, S, Command::ecSelDown}, {Key::Down, C, Command::ecScrollDown},
    {Key::PageUp, NoMod, Command::ecPageUp}, {Key::PageUp, S, Command::ecSelPageUp},
    {Key::PageUp, C, Command::ecPageTop}, {Key::PageUp, C | S, Command::ecSelPageTop},
    {Key::PageDown, NoMod, Command::ecPageDown}, {Key::PageDown, S, Command::ecSelPageDown},
    {Key::PageDown, C, Command::ecPageBottom}, {Key::PageDown, C | S, Command::ecSelPageBottom},
    {Key::Home, NoMod, Command::ecLineStart}, {Key::Home, S, Command::ecSelLineStart},
    {Key::Home, C, Command::ecEditorTop}, {Key::Home, C | S, Command::ecSelEditorTop},
    {Key::End, NoMod, Command::ecLineEnd}, {Key::End, S, Command::ecSelLineEnd},
    {Key::End, C, Command::ecEditorBottom}, {Key::End, C | S, Command::ecSelEditorBottom},
    {Key::Insert, NoMod, Command::ecToggleMode},
    {Key::C, C, Command::ecCopy}, {Key::Insert, C, Command::ecCopy},
    {Key::X, C, Command::ecCut}, {Key::Delete, S, Command::ecCut},
    {Key::V, C, Command::ecPaste}, {Key::Insert, S, Command::ecPaste},
    {Key::Z, C, Command::ecUndo}, {Key::Backspace, A, Command::ecUndo},
    {Key::Z, C | S, Command::ecRedo}, {Key::Backspace, S | A, Command::ecRedo},
    {Key::Backspace, NoMod, Command::ecDeleteLastChar}, {Key::Backspace, S, Command::ecDeleteLastChar},
    {Key::Backspace, C, Command::ecDeleteLastWord},
    {Key::Delete, NoMod, Command::ecDeleteChar},
    {Key::T, C, Command::ecDeleteWord},
    {Key::Y, C, Command::ecDeleteLine},
    {Key::Y, C | S, Command::ecDeleteEOL},
    {Key::Enter, NoMod, Command::ecLineBreak}, {Key::Enter, S, Command::ecLineBreak},
    {Key::M, C, Command::ecLineBreak},
    {Key::N, C, Command::ecInsertLine},
    {Key::A, C, Command::ecSelectAll},
    {Key::I, C | S, Command::ecBlockIndent},
    {Key::U, C | S, Command::ecBlockUnindent},
    {Key::N, C | S, Command::ecNormalSelect},
    {Key::C, C | S, Command::ecColumnSelect},
    {Key::L, C | S, Command::ecLineSelect},
    {Key::B, C | S, Command::ecMatchBracket},
    {Key::F1, NoMod, Command::ecContextHelp},
    {Key::Tab, NoMod, Command::ecTab}, {Key::Tab, S, Command::ecShiftTab},
};

} // namespace

std::optional<Command> LookupKey(Key key, unsigned modifiers)
{
    // Modifiers are compared whole: Ctrl+Shift is 3 and matches only a C | S row, and Ctrl+Alt+C,
    // 6, matches none.
    for (const Binding& b : kTable)
        if (b.key == key && b.mods == modifiers) return b.command;
    const int k = static_cast<int>(key);
    const int d0 = static_cast<int>(Key::Digit0);
    // The range test and the subtraction need Digit0 to Digit9 to stay consecutive and ascending
    // in Key.
    if (k >= d0 && k <= static_cast<int>(Key::Digit9)) {
        const int digit = k - d0;
        // Ctrl with Digit3 gives ecGotoMarker0 + 3, so the ten goto commands, and likewise the ten
        // set commands, must keep consecutive values in digit order.
        if (modifiers == C) return static_cast<Command>(static_cast<int>(Command::ecGotoMarker0) + digit);
        if (modifiers == (C | S)) return static_cast<Command>(static_cast<int>(Command::ecSetMarker0) + digit);
    }
    return std::nullopt;
}

} // namespace scrivelle

/*
 * Holds the command bar's menus and buttons as fixed tables and hands out read-only views of them.
 * Buttons refer to menus by name, and the lookup by name searches the menu table, which is built
 * on first use. Access letters are not stored but worked out from a menu's captions on request.
 */
#include "commands/command_menus.h"

#include "commands/access_letters.h"

#include <array>
#include <stdexcept>
#include <string>

namespace scrivelle {

namespace {

MenuItem Item(std::string_view name, std::string_view caption, std::string_view icon,
              std::string_view shortcutText = {})
{
    return MenuItem{name, caption, icon, shortcutText, false, false};
}

// The empty caption keeps a separator from taking an access letter.
MenuItem Separator(std::string_view name) { return Item(name, {}, {}); }

MenuItem CheckedItem(std::string_view name, std::string_view caption)
{
    return MenuItem{name, caption, {}, {}, true, true};
}

std::vector<Menu> MakeMenus()
{
    return {
        {"PopupMenu2",
         {
             Item("New1", "Save and exit", "check"),
             Separator("N2"),
             Item("ImportGML1", "Import GML", "open_folder"),
             Separator("N1"),
             Item("Savetofile1", "Save to file...", "floppy"),
             Item("Exporttofile1", "Export to GML...", "floppy"),
             Separator("N3"),
             Item("Exit1", "Exit", "power"),
         }},
        {"PopupMenu3",
         {
             Item("Undo1", "Undo", "undo", "Ctrl+Z"),
             Item("Redo1", "Redo", "redo", "Ctrl+Y"),
             Separator("N4"),
             Item("Cut1", "Cut", "scissors", "Ctrl+X"),
             Item("Copy1", "Copy", "copy", "Ctrl+C"),
             Item("Paste1", "Paste", "paste", "Ctrl+V"),
         }},
        {"PopupMenu4",
         {
             CheckedItem("ShowAppliestobar1", "Show \"Applies to\" bar"),
             CheckedItem("ShowStatusbar1", "Show status bar"),
         }},
        {"PopupMenu1",
         {
             Item("Helpcontents1", "Help contents", "question"),
             Item("About1", "About", {}),
         }},
    };
}

// Each button names a menu or carries a text instead, never both. The first number is the previous
// button's first plus its second, less one: 48 + 49 - 1 = 96. Changing one second number therefore
// shifts every button after it.
constexpr std::array<CommandButton, 6> kButtons{{
    {"SpeedButton1", "File", 0, 49, "blank_page", "PopupMenu2", {}},
    {"SpeedButton2", "Edit", 48, 49, "pencil", "PopupMenu3", {}},
    {"SpeedButton5", "View", 96, 57, "window", "PopupMenu4", {}},
    {"SpeedButton3", "Extensions", 152, 81, "plus", {}, kNotAvailableText},
    {"SpeedButton4", "Plugins", 232, 65, "plus", {}, kNotAvailableText},
    {"SpeedButton6", "Help", 296, 65, "question", "PopupMenu1", {}},
}};

} // namespace

const std::vector<Menu>& CommandMenus()
{
    // Lives until the program ends, so references to the menus stay valid between calls.
    static const std::vector<Menu> menus = MakeMenus();
    return menus;
}

const Menu& CommandMenu(std::string_view name)
{
    for (const Menu& m : CommandMenus())
        if (m.name == name) return m;
    // Names match exactly, case included; an empty name ends here too.
    throw std::invalid_argument("no menu named " + std::string(name));
}

std::span<const CommandButton> CommandButtons() { return kButtons; }

std::vector<std::optional<std::size_t>> AccessLetters(const Menu& menu)
{
    std::vector<std::string_view> captions;
    captions.reserve(menu.items.size());
    // Separators are passed along as well, so the offsets line up with menu.items. PopupMenu2
    // gives S, none, I, none, a, E, none, x: "Save to file..." finds S taken, and "Exit" finds E
    // taken.
    for (const MenuItem& item : menu.items) captions.push_back(item.caption);
    return AssignAccessLetters(captions);
}

} // namespace scrivelle

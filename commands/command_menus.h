// The command band's buttons and the four popup menus they open, as data:
// the main window builds its band and menus from these tables and connects
// the items by name.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace scrivelle {

struct MenuItem {
    std::string_view name;         // "Savetofile1"; separators "N1" and so on
    std::string_view caption;      // empty for a separator
    std::string_view icon;         // glyph name (resources/icons), empty for none
    std::string_view shortcutText; // shown beside the caption, never bound to a key
    bool checkable = false;
    bool checkedAtStart = false;

    bool isSeparator() const { return caption.empty(); }
};

struct Menu {
    std::string_view name; // "PopupMenu2"
    std::vector<MenuItem> items;
};

struct CommandButton {
    std::string_view name;    // "SpeedButton1"
    std::string_view caption;
    int left = 0;             // within the command band
    int width = 0;
    std::string_view icon;    // glyph name
    std::string_view menu;    // the menu it opens, empty for none
    std::string_view toolTip; // empty for none
};

// Every button of the band stands at the band's top and is this high.
inline constexpr int kCommandButtonTop = 0;
inline constexpr int kCommandButtonHeight = 20;

// The text shown for the buttons and items that have no command.
inline constexpr std::string_view kNotAvailableText = "Not available in this version";

// The menus in the order File, Edit, View, Help.
const std::vector<Menu>& CommandMenus();
// The menu of that name; the name must be one of CommandMenus().
const Menu& CommandMenu(std::string_view name);
// The buttons in their order on the band.
std::span<const CommandButton> CommandButtons();

// The access character of each item of the menu (see access_letters.h).
std::vector<std::optional<std::size_t>> AccessLetters(const Menu& menu);

} // namespace scrivelle

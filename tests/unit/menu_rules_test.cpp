// The command menus' rules: the access letters of their captions and where
// each button opens its menu.
#include "commands/access_letters.h"
#include "commands/command_menus.h"
#include "commands/popup_position.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace scrivelle;

namespace {

// The access letter of each item, "-" for none.
std::string LettersOf(const Menu& menu)
{
    // One optional offset per item, in menu order. It indexes that item's own caption, so the
    // letter is read back from there and raised to upper case: "Exit" with offset 1 gives X.
    const auto at = AccessLetters(menu);
    std::string out;
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        out += at[i] ? static_cast<char>(std::toupper(static_cast<unsigned char>(menu.items[i].caption[*at[i]])))
                     : '-';
    return out;
}

TEST(AccessLetters, OfTheFourMenus)
{
    struct Case {
        const char* menu;
        const char* letters;
    };
    // Earlier items choose first: in the File menu "Save and exit" takes S and "Export to GML..."
    // takes E, which pushes "Save to file..." and "Exit" on to their second characters.
    const Case cases[] = {
        {"PopupMenu2", "S-I-AE-X"}, // File: the a of Save, the x of Exit
        {"PopupMenu3", "UR-COP"},   // Edit: the o of Copy
        {"PopupMenu4", "SH"},       // View: the h of Show
        {"PopupMenu1", "HA"},       // Help
    };
    for (const Case& c : cases) EXPECT_EQ(LettersOf(CommandMenu(c.menu)), c.letters) << c.menu;
}

TEST(AccessLetters, MarkedCaptionsOfTheFileMenu)
{
    const Menu& file = CommandMenu("PopupMenu2");
    const auto at = AccessLetters(file);
    std::vector<std::string> marked;
    // Separators are dropped only here, after the letters were given out, so i still pairs each
    // caption with its own offset.
    for (std::size_t i = 0; i < file.items.size(); ++i)
        if (!file.items[i].isSeparator()) marked.push_back(MarkAccessLetter(file.items[i].caption, at[i]));
    EXPECT_EQ(marked, (std::vector<std::string>{"&Save and exit", "&Import GML", "S&ave to file...",
                                                "&Export to GML...", "E&xit"}));
}

TEST(AccessLetters, Rule)
{
    using Offsets = std::vector<std::optional<std::size_t>>;
    struct Case {
        const char* what;
        std::vector<std::string_view> captions;
        Offsets expected;
    };
    // Each caption takes its first letter or digit that no earlier one holds. "SAVE" comes third,
    // finds s and a gone and takes V at 2; "... 1x" passes four characters and the taken 1, then
    // takes x at 5.
    const Case cases[] = {
        {"case does not matter", {"Save", "save", "SAVE"}, {0, 1, 2}},
        {"digits count, punctuation and blanks do not", {"1st", "... 1x"}, {0, 5}},
        {"nothing left to take", {"ab", "ba", "a-b"}, {0, 0, std::nullopt}},
        {"separators take nothing", {"Cut", "", "Copy"}, {0, std::nullopt, 1}},
        {"only A to Z count as letters", {"\xe9t\xe9"}, {1}},
    };
    for (const Case& c : cases) EXPECT_EQ(AssignAccessLetters(c.captions), c.expected) << c.what;
}

TEST(AccessLetters, AmpersandsOfTheCaptionAreDoubled)
{
    EXPECT_EQ(MarkAccessLetter("R&D notes", 0), "&R&&D notes");
    EXPECT_EQ(MarkAccessLetter("a&b", std::nullopt), "a&&b");
}

TEST(PopupPosition, FromTheWindowFrameAndTheButtonInItsBand)
{
    const ScreenPoint window{100, 50};
    const ScreenPoint expected[] = {{120, 102}, {168, 102}, {216, 102}, {416, 102}}; // File, Edit, View, Help
    std::vector<ScreenPoint> got;
    // Buttons without a menu are left out. The lists are compared position by position, so the
    // order of CommandButtons counts too.
    for (const CommandButton& b : CommandButtons())
        if (!b.menu.empty()) got.push_back(PopupPosition(window, {b.left, kCommandButtonTop}));
    EXPECT_EQ(got, std::vector<ScreenPoint>(std::begin(expected), std::end(expected)));

    // -8 + 48 + 20 = 60 and -8 + 0 + 52 = 44: the negative origin goes into the sum as it is. Held
    // at 0 it would give 68 and 52.
    EXPECT_EQ(PopupPosition({-8, -8}, {48, 0}), (ScreenPoint{60, 44})); // a maximised frame starts off screen
}

TEST(CommandButtons, EachMenuHasOneButtonAndTheOthersSayWhy)
{
    int menus = 0;
    for (const CommandButton& b : CommandButtons()) {
        if (b.menu.empty()) {
            EXPECT_EQ(b.toolTip, kNotAvailableText) << b.name;
            continue;
        }
        EXPECT_NO_THROW(CommandMenu(b.menu)) << b.name;
        ++menus;
    }
    EXPECT_EQ(menus, 4);
}

} // namespace

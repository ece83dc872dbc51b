// The command band's buttons and popup menus as Qt widgets, built from the
// tables of command_menus.h.
#pragma once

#include "commands/command_menus.h"

#include <QPoint>

#include <string_view>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace scrivelle {

// The menu with its items: object names as in the table, captions with
// their access letters, shortcut texts shown right-aligned (bound to no key),
// and check marks on the view items. Its glyphs come with
// AddMenuPictures, which a window can leave until after its first frame.
QMenu* BuildPopupMenu(const Menu& menu, QWidget* parent);

// Gives the items of a menu built from the table their glyphs.
void AddMenuPictures(QMenu& menu, const Menu& table);

// The item of that name, or null.
QAction* MenuAction(const QMenu& menu, std::string_view name);

// A flat button of the command band, placed in it, with its glyph left of
// its caption and its tooltip.
QToolButton* BuildCommandButton(const CommandButton& button, QWidget* band);

// Where `button` opens its menu: from the outer frame of `window` and the
// button's place within its band.
QPoint PopupPoint(const QWidget& window, const QWidget& button);

// Opens the menu there and returns at once; the chosen item's handler runs
// after the menu has closed.
void OpenPopup(QMenu& menu, const QWidget& window, const QWidget& button);

} // namespace scrivelle

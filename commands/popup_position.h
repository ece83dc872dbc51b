// Where a button of the command band opens its menu: measured from the main
// window's outer frame and the button's place within its band, so dragging
// the band to another place in the bar does not move the menus.
#pragma once

namespace scrivelle {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(ScreenPoint, ScreenPoint) = default;
};

// The screen point of the menu's top-left corner.
constexpr ScreenPoint PopupPosition(ScreenPoint windowFrameTopLeft, ScreenPoint buttonInBand)
{
    return {windowFrameTopLeft.x + buttonInBand.x + 20, windowFrameTopLeft.y + buttonInBand.y + 52};
}

} // namespace scrivelle

// No session bus of the program's own. Where no session bus is set (no
// DBUS_SESSION_BUS_ADDRESS and none in the user's runtime folder: a bare X
// server, ssh, CI), the D-Bus library would start one for the display
// (dbus-launch --autolaunch), which stays running after the program has
// ended and leaves its files in the home folder. Qt asks for the session
// bus on its own (accessibility, menus), so the program points that look-up
// at no bus before Qt starts: Qt then works without one.
#pragma once

namespace scrivelle {

// Call before the application object is made.
void StartNoSessionBus();

} // namespace scrivelle

// Presses on the frame of the program's windows: their caption and their
// borders. Windows tells a program of them (Qt passes them on as
// NonClientAreaMouseButtonPress); an X11 window manager keeps them to
// itself and only, for the press that gives the window the keyboard, asks
// the window to take it (WM_TAKE_FOCUS), also when it has it already.
// Behind one file per system (app/platform/): once PassOnFramePresses has
// run, such a request that comes while the pointer is on a window's frame
// reaches the window as a NonClientAreaMouseButtonPress too, so that what
// watches for presses outside a popup sees the press on the main window's
// caption on both systems.
#pragma once

namespace scrivelle::platform {

// Installs the translation once, on the application (after it is made);
// later calls do nothing. Nothing to do where the system passes the presses
// on itself, or where the program does not run on X11.
void PassOnFramePresses();

} // namespace scrivelle::platform

// Presses on a window's frame under Windows: the system tells the window
// (WM_NCLBUTTONDOWN), and Qt passes them on as
// NonClientAreaMouseButtonPress; nothing to add.
#include "app/frame_presses.h"

namespace scrivelle::platform {

void PassOnFramePresses() {}

} // namespace scrivelle::platform

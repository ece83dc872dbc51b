// Nothing is kept between runs. Qt's file dialogs would read the user's Qt
// settings file (QtProject.conf: their history, last folder and view) when
// they are made and write it back when they go, so that every run would
// start from the one before.
#pragma once

namespace scrivelle {

// Sends Qt's settings files, for the user and for the system, to a place
// where none can be read or created: a folder inside /dev/null, which is no
// folder. Call before any window is made.
void KeepNoSettings();

} // namespace scrivelle

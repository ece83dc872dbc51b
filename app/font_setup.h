// The system's fonts, read on threads of their own while the program starts:
// the editor's first frame needs fonts, and reading the configuration (a
// hundred small files, and the caches they name) and then the list of every
// installed font would otherwise wait until the first font is asked for.
// The configuration is read while the toolkit starts; the toolkit's list of
// fonts, which needs the application object, while the main window's
// command band is built.
#pragma once

#include <thread>

namespace scrivelle {

class FontSetup {
public:
    // Starts reading the configuration; made before the application object.
    FontSetup();
    // Waits until both are read (also when wait() was not called).
    ~FontSetup();
    FontSetup(const FontSetup&) = delete;
    FontSetup& operator=(const FontSetup&) = delete;

    // Once the application object is made: waits for the configuration,
    // then starts reading the toolkit's list of fonts. A font asked for
    // meanwhile waits for the list.
    void readFontList();
    // Waits until both are read.
    void wait();

private:
    std::thread reader_;
};

} // namespace scrivelle

// The system's font configuration, read on a thread of its own while the
// toolkit starts: the editor's first frame needs fonts, and reading the
// configuration (a hundred small files, and the caches they name) would
// otherwise wait until the first font is asked for.
#pragma once

#include <thread>

namespace scrivelle {

class FontSetup {
public:
    // Starts reading; made before the application object.
    FontSetup();
    // Waits until the configuration is read (also when wait() was not
    // called).
    ~FontSetup();
    FontSetup(const FontSetup&) = delete;
    FontSetup& operator=(const FontSetup&) = delete;

    // Waits until the configuration is read: before the first font is used.
    void wait();

private:
    std::thread reader_;
};

} // namespace scrivelle

// A lost display ends the session too. When the connection to the X server
// breaks (the server died, the session crashed), Qt's X11 layer ends the
// program with exit(1) from inside the message loop, and the text typed
// since the last write would go with it.
//
// While a DisplayLoss lives, an exit() that does not come through the
// program's own end (the return from main) writes the text back first,
// once, touching no window: the display is gone, and no failure box can
// show. The program then ends at once, with status 0 when the write
// succeeded and 1 when the script did not get the text (the text goes to
// a copy where the close's rule says so, as at the end of the session).
#pragma once

#include <functional>

namespace scrivelle {

class DisplayLoss {
public:
    // `writeBack` writes the text back without the display and tells
    // whether it is safe.
    explicit DisplayLoss(std::function<bool()> writeBack);
    // From here on the program ends its own way.
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

private:
    std::function<bool()> writeBack_;
};

} // namespace scrivelle

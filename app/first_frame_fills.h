// The raster engine cuts each large blended fill (the scroll bars'
// gradients, in the first frame) into slices of 64 rows, hands them to Qt's
// global thread pool and waits for all of them. At start-up the pool has no
// thread yet: the first frame would make half a dozen, one after the other
// on the main thread, and wake them all for every fill, which takes longer
// than the fills themselves. Until the first frame is drawn the pool keeps
// to one thread, made while the window is built; then it has its usual size
// again.
#pragma once

namespace scrivelle {

// Once the application object is made.
void NarrowFillThreads();
// After the first frame; nothing when the pool was not narrowed.
void WidenFillThreads();

} // namespace scrivelle

// What the operating system tells the program about the end of its session
// outside the window system, behind one file per system (app/platform/): the
// signals that end a session, and writes to a connection whose other end is
// gone (the display's). The Qt side (session_end.h, display_loss.h) works
// over these alone.
#pragma once

namespace scrivelle::platform {

// From here on the signals that end a session (SIGTERM and SIGHUP on POSIX
// systems) no longer end the program: each arrival makes the returned
// descriptor readable, for the message loop to watch. -1 where the system has
// no such signals or the descriptor cannot be made; nothing is caught then.
int CatchSessionEndSignals();
// Reads what the arrivals wrote, so that the descriptor waits again.
void TakeSessionEndSignals();
// The signals end the program again.
void ReleaseSessionEndSignals();

// A write to a connection whose other end is gone (the display's, when the
// X server died) reports an error to the writer instead of ending the
// program, so that the text can still be written back. Programs started from
// here still get the system's usual behaviour.
void SurviveBrokenConnections();

} // namespace scrivelle::platform

#pragma once

namespace Tovel::Engine {

// SIGTERM, SIGINT and SIGHUP end a desktop session the way closing the window does. The handler
// only notes the signal (nothing else is safe inside it); the frame loop reads the note and quits
// as a player would. A second signal of the same kind ends the process at once, so a stuck quit
// can still be interrupted.
void InstallQuitSignalHandlers();
// The signal number noted since start (or the last reset); 0 when none came.
int ReceivedQuitSignal();
// Forgets a noted signal (tests).
void ResetQuitSignal();

} // namespace Tovel::Engine

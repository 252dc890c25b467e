// Termination signals on the desktop (SIGTERM, SIGINT, SIGHUP: a logout, a kill, Ctrl-C) end the game the
// way closing its window does: the frame loop raises the quit event, the game saves in the frame that
// delivers it, and then the program ends. The handler only sets a flag; the loops read it once a frame.
// A second signal while that frame is still to come ends the program at once, as the signal would have.
#pragma once

namespace engine {
class Runtime;
}

namespace frontend {

void InstallQuitSignals();
// Raises the quit event once, the first time this is called after a signal arrived; true when it did.
bool RaiseQuitOnSignal(engine::Runtime& runtime);

}  // namespace frontend

// Termination signals on the desktop (SIGTERM, SIGINT, SIGHUP: a logout, a kill, Ctrl-C) end the game the
// way closing its window does: the frame loop raises the quit event, the game saves in the frame that
// delivers it, and then the program ends. The handler only sets a flag; the loops read it once a frame.
// A second signal of the same kind takes its default action: the program ends at once.
#pragma once

namespace engine {
class Runtime;
}

namespace frontend {

void InstallQuitSignals();
// Raises the quit event once, the first time this is called after a signal arrived; true when it did.
bool RaiseQuitOnSignal(engine::Runtime& runtime);

}  // namespace frontend

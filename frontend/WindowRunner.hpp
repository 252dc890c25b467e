// The game in a desktop window: loads the scene, opens the window, the renderer and the sound, and runs
// frames paced to the game's target frame rate by sleeping. While the window is iconified no frames run
// (after the one that delivers the pause), as a phone stops a backgrounded app. With --frames N it draws
// N frames, writes the last to --screenshot FILE if given, then quits as if the window had been closed.
#pragma once

#include <functional>
#include <vector>

#include "engine/reflect/TypeRegistry.hpp"
#include "frontend/CommandLine.hpp"
#include "frontend/SceneDraw.hpp"

namespace frontend {

struct WindowHooks {
    engine::TypeRegistration registerTypes;  // the game's types, as the headless runner's (tests add their own)
    std::vector<DrawContributor> contributors;
};

// Returns the exit code: 0, 1 when no window can be opened, 2 for bad files.
int RunWindow(const CommandLine& cmd, const WindowHooks& hooks);

}  // namespace frontend

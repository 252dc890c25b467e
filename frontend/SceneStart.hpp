// Readies a runtime for play, as every program of the game does before its first frame: the runtime with
// every system (engine::MakeRuntime), then the first scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include "engine/scene/InputScript.hpp"
#include "engine/scene/Runtime.hpp"
#include "frontend/CommandLine.hpp"

namespace frontend {

// The runtime's settings from the command line: the content and generated folders, the data folder (the
// player's own unless --data-dir names one), the seed and --now.
engine::RuntimeConfig RuntimeConfigFor(const CommandLine& cmd);

// Null on a fault, with `error` ending in a newline and saying what failed: the runtime's own message (an
// unreadable --now), or "the scene cannot start:" and each of the load's faults with its file and place.
// `beforeScene` runs between the two (the window runner's --fps, which the scene's own frame rate wins over).
std::unique_ptr<engine::Runtime> StartScene(const engine::TypeRegistry& types, engine::RuntimeConfig config,
                                            std::string_view scene, std::string& error,
                                            const std::function<void(engine::Runtime&)>& beforeScene = {});

// The timed input of --input (none without it); false, with the file and line of the fault written to
// stderr, when it cannot be read or parsed.
bool ReadInputScript(const CommandLine& cmd, std::vector<engine::InputEvent>& out);

}  // namespace frontend

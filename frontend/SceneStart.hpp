// Readies a runtime for play, as every program of the game does before its first frame: the engine's
// services, then the first scene.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace frontend {

// False on a fault, with `error` ending in a newline and saying what failed: the services' own message,
// or "the scene cannot start:" and each of the load's faults with its file and place.
bool StartScene(engine::Runtime& runtime, std::string_view scene, std::string& error);

}  // namespace frontend

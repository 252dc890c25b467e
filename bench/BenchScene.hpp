// What the benchmarks of whole scenes share: the game's type registry, made once, and a runtime with the
// engine's services and one of content/scenes/ loaded, as the game program starts it (the wall clock set,
// no data folder).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/RuntimeFactory.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/GameTypes.hpp"

namespace benchfig {

inline const engine::TypeRegistry& GameTypes() {
    static const engine::TypeRegistry* types = [] {
        auto* registry = new engine::TypeRegistry();
        game::RegisterAllTypes(*registry);
        return registry;
    }();
    return *types;
}

// Null, with the reason in `why`, when the scene does not load.
inline std::unique_ptr<engine::Runtime> LoadScene(const std::string& scene, std::string& why) {
    auto runtime = engine::MakeRuntime(GameTypes(),
                                       {.contentDir = EMBERISLE_CONTENT_DIR,
                                        .generatedDir = EMBERISLE_GENERATED_DIR,
                                        .now = "2026-12-23T20:00:00+09:00"},
                                       why);
    if (!runtime) return nullptr;
    std::vector<engine::LoadError> errors;
    if (!runtime->LoadScene(scene, errors)) {
        why = engine::FormatErrors(errors);
        return nullptr;
    }
    return runtime;
}

// The scenes of the island: the campfire, then the exploration scenes.
inline const std::vector<std::string>& IslandScenes() {
    static const std::vector<std::string> scenes = {"campfire", "explore_dance", "explore_puzzle", "explore_sea",
                                                    "explore_walk"};
    return scenes;
}

}  // namespace benchfig

// The game's runtime as the headless runner makes it, for benchmarks that play a scene: every engine and
// game type, the content of the source tree, a fixed wall clock, and a data folder when one is given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/RuntimeFactory.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/GameTypes.hpp"

namespace benchfig {

inline constexpr double kFrameStep = 1.0 / 30.0;

inline const engine::TypeRegistry& GameTypes() {
    static const engine::TypeRegistry* types = [] {
        auto* registry = new engine::TypeRegistry();
        game::RegisterAllTypes(*registry);
        return registry;
    }();
    return *types;
}

// Null, with `why` filled, when the runtime or the scene fail.
inline std::unique_ptr<engine::Runtime> LoadGameScene(const std::string& scene, std::string& why,
                                                      const std::string& dataDir = {}) {
    auto runtime = engine::MakeRuntime(GameTypes(),
                                       {.contentDir = EMBERISLE_CONTENT_DIR,
                                        .generatedDir = EMBERISLE_GENERATED_DIR,
                                        .dataDir = dataDir,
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

}  // namespace benchfig

// The runtime the scene and story targets load into: every engine and game type registered (once per
// process), the engine's services installed, the real content folder for asset paths, a fixed clock.
#pragma once

#include <memory>

#include "engine/EngineTypes.hpp"
#include "engine/scene/Runtime.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "game/GameTypes.hpp"

namespace fuzz {

inline std::unique_ptr<engine::Runtime> MakeRuntime() {
    static const engine::TypeRegistry* types = [] {
        auto* registry = new engine::TypeRegistry();
        game::RegisterAllTypes(*registry);
        return registry;
    }();
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.now = "2026-12-23T08:00:00+09:00";
    auto runtime = std::make_unique<engine::Runtime>(*types, config);
    if (!engine::InstallEngineServices(*runtime)) Fail("the runtime's services did not install");
    return runtime;
}

}  // namespace fuzz

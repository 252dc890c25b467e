// The runtime the scene and story targets load into: every engine and game type registered (once per
// process), every system of the engine, the real content folder for asset paths, a fixed clock.
#pragma once

#include <memory>
#include <string>

#include "engine/RuntimeFactory.hpp"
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
    std::string error;
    auto runtime = engine::MakeRuntime(*types, {.contentDir = EMBERISLE_CONTENT_DIR, .now = "2026-12-23T08:00:00+09:00"}, error);
    if (!runtime) Fail(("the runtime cannot be made: " + error).c_str());
    return runtime;
}

}  // namespace fuzz

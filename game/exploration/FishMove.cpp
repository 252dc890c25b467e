/*
 * Hands StartSwimLoop four fixed points that share y = -0.8, once at start; without `obj` no loop
 * is started.
 */
#include "game/exploration/FishMove.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "game/exploration/SwimLoop.hpp"

namespace game {

void FishMove::Register(engine::TypeRegistry& registry) {
    registry.Add<FishMove>("FishMove").Field("obj", &FishMove::obj);
}

void FishMove::Start() {
    if (!obj) return;
    StartSwimLoop(obj->transform(), {{{1.5f, -0.8f, 0}, {4, -0.8f, 0}, {4, -0.8f, 4}, {-4, -0.8f, 4}}});
}

}  // namespace game

/*
 * Hands its own transform and four fixed points that share y = 2.2 to StartSwimLoop, once at
 * start.
 */
#include "game/exploration/FishMureMove.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "game/exploration/SwimLoop.hpp"

namespace game {

void FishMureMove::Register(engine::TypeRegistry& registry) { registry.Add<FishMureMove>("FishMureMove"); }

void FishMureMove::Start() {
    StartSwimLoop(transform(), {{{-1.6f, 2.2f, -7}, {7, 2.2f, -1.8f}, {-3.5f, 2.2f, 8}, {-8.3f, 2.2f, 0}}});
}

}  // namespace game

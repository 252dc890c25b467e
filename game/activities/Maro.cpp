// The marshmallow's registration; its tap is the shared treat tap.
#include "game/activities/Maro.hpp"

#include "engine/reflect/TypeRegistry.hpp"

namespace game {

void Maro::Register(engine::TypeRegistry& registry) {
    auto builder = registry.Add<Maro>("Maro");
    RegisterShared<Maro>(builder);
}

}  // namespace game

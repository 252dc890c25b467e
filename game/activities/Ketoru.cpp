// The kettle's registration; its tap is the shared treat tap.
#include "game/activities/Ketoru.hpp"

#include "engine/reflect/TypeRegistry.hpp"

namespace game {

void Ketoru::Register(engine::TypeRegistry& registry) {
    auto builder = registry.Add<Ketoru>("Ketoru");
    RegisterShared<Ketoru>(builder);
}

}  // namespace game

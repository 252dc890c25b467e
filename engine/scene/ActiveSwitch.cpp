/*
 * Registers SetActive as a named operation and passes it to the entity only when its own flag
 * would change.
 */
#include "engine/scene/ActiveSwitch.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"

namespace engine {

void ActiveSwitch::Register(TypeRegistry& registry) {
    registry.Add<ActiveSwitch>("ActiveSwitch").Op("SetActive", &ActiveSwitch::SetActive);
}

void ActiveSwitch::SetActive(bool on) {
    if (entity().activeSelf() != on) entity().SetActive(on);
}

}  // namespace engine

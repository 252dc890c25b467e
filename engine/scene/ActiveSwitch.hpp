// Lets scene data switch an entity on and off by name: an event binds "ActiveSwitch.SetActive" on the
// entity to switch, and the event's bool passes through (a toggle's state, the day cycle's night). It sets
// its own entity's own flag at once, with OnEnable and OnDisable inside the call, whether the entity is
// active now or not.
#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

class TypeRegistry;

class ActiveSwitch : public Component {
public:
    static void Register(TypeRegistry& registry);
    void SetActive(bool on);
};

}  // namespace engine

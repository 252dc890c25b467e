// Calls an operation of a component of another subsystem by its registered name, as scene events do, so
// that the campfire activities need only that component's type, not its code. A call that cannot be made
// (no such operation on the component) is a wiring fault of the scene and says so in the log.
#pragma once

#include <string>
#include <string_view>

#include "engine/app/Log.hpp"
#include "engine/reflect/Arg.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"

namespace game {

inline void CallByName(engine::Component* target, std::string_view operation, const engine::Arg& arg = {}) {
    if (target == nullptr) return;
    std::string whyNot;
    if (!target->runtime().types().Invoke(*target, operation, arg, &whyNot))
        engine::Log(target->entity().Path() + ": " + std::string(operation) + " could not be called: " + whyNot);
}

}  // namespace game

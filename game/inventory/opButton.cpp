// Focus on request.
#include "game/inventory/opButton.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/UiSystem.hpp"

namespace game {

// The registered name "FirstSelect" is what lets an event call the method.
void opButton::Register(engine::TypeRegistry& registry) {
    registry.Add<opButton>("opButton").Field("firstSelect", &opButton::firstSelect).Op("FirstSelect", &opButton::FirstSelect);
}

// The target is read at each call, so a changed firstSelect counts from the next request.
void opButton::FirstSelect() { runtime().system<engine::UiSystem>().SetSelected(firstSelect.get()); }

}  // namespace game

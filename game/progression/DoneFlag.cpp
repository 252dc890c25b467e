// A story flag kept in a saved marker's activity.
#include "game/progression/DoneFlag.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/story/Flowchart.hpp"

namespace game {

void DoneFlag::Register(engine::TypeRegistry& registry) {
    registry.Add<DoneFlag>("DoneFlag")
        .Field("flowchart", &DoneFlag::flowchart)
        .Field("variable", &DoneFlag::variable)
        .Op("Raise", &DoneFlag::Raise);
}

// Without a flowchart the marker still comes on, but no variable is written.
void DoneFlag::OnEnable() {
    if (flowchart) flowchart->SetBooleanVariable(variable, true);
}

// Writes no variable itself; switching the entity on triggers OnEnable, so a raised marker and a
// restored one share one path.
void DoneFlag::Raise() { entity().SetActive(true); }

}  // namespace game

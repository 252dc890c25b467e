// A story flag that outlives the run: a marker entity under a saved menu root whose own activity is the
// flag. The saved game keeps which entities are on but no story variables, so the story switches the
// marker on (Raise) when it sets the flag, and the marker writes the flag back into the story whenever
// it comes on again, a restart included.
//
// What runs when:
//   Raise      (called by the story) switches the marker's entity on; OnEnable follows at once.
//   OnEnable   sets the bool `variable` of `flowchart` to true. At a scene load it runs while the
//              scene's components are created, which is before any Start: the saved activity is applied
//              at creation (SaveLoadManager), so a marker restored on has told the story before the
//              story's start block runs. A marker switched on later (a chapter card shown in a Start)
//              still tells it at once, before the start block's first wait has ended.
//   Nothing clears the flag: switching the marker off leaves the story's variable as it is.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Flowchart;
class TypeRegistry;
}  // namespace engine

namespace game {

class DoneFlag : public engine::Component {
public:
    engine::Ref<engine::Flowchart> flowchart;
    std::string variable;

    static void Register(engine::TypeRegistry& registry);

    void OnEnable() override;

    void Raise();
};

}  // namespace game

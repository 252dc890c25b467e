/*
 * Holds the global story variables in a map and the flowcharts in a member list that the routine
 * step walks. The step reads the clock once, so each flowchart reached in a walk compares its
 * waits with the same time.
 */
#include "engine/story/StorySystem.hpp"

#include "engine/app/Log.hpp"
#include "engine/story/Flowchart.hpp"

namespace engine {

StoryValue* StorySystem::FindGlobal(std::string_view name) {
    auto it = globals_.find(name);
    return it == globals_.end() ? nullptr : &it->second;
}

// With 3 stored, an int `initial` of 0 returns that 3, while a float one replaces it. Map nodes do
// not move, so the reference survives later insertions.
StoryValue& StorySystem::Declare(const std::string& name, const StoryValue& initial) {
    auto it = globals_.find(name);
    if (it == globals_.end()) return globals_.emplace(name, initial).first->second;
    if (it->second.type != initial.type) {
        Log("story: global variable '" + name + "' changes from " + VariableTypeName(it->second.type) + " to " +
            VariableTypeName(initial.type) + "; its value starts again");
        it->second = initial;
    }
    return it->second;
}

void StorySystem::Add(Flowchart& flowchart) { flowcharts_.Add(flowchart); }

void StorySystem::Remove(Flowchart& flowchart) { flowcharts_.Remove(flowchart); }

void StorySystem::RoutineStep() {
    // A wait that ends may send messages, load scenes or disable flowcharts: those that left meanwhile
    // are skipped.
    double now = runtime_.time().time;
    flowcharts_.Walk([now](Flowchart& f) { f.StepTimers(now); });
}

}  // namespace engine

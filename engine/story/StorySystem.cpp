#include "engine/story/StorySystem.hpp"

#include <algorithm>

#include "engine/app/Log.hpp"
#include "engine/story/Flowchart.hpp"

namespace engine {

StoryValue* StorySystem::FindGlobal(std::string_view name) {
    auto it = globals_.find(name);
    return it == globals_.end() ? nullptr : &it->second;
}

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

void StorySystem::Add(Flowchart& flowchart) {
    if (std::find(flowcharts_.begin(), flowcharts_.end(), &flowchart) == flowcharts_.end())
        flowcharts_.push_back(&flowchart);
}

void StorySystem::Remove(Flowchart& flowchart) {
    flowcharts_.erase(std::remove(flowcharts_.begin(), flowcharts_.end(), &flowchart), flowcharts_.end());
}

void StorySystem::RoutineStep() {
    // A wait that ends may send messages, load scenes or disable flowcharts: step a copy, skipping
    // those that left meanwhile.
    std::vector<Flowchart*> step = flowcharts_;
    double now = runtime_.time().time;
    for (Flowchart* f : step)
        if (std::find(flowcharts_.begin(), flowcharts_.end(), f) != flowcharts_.end()) f->StepTimers(now);
}

}  // namespace engine

// The story's runtime system: the store of global story variables, which outlives every scene, and the
// step (frame step 5, the routine step) in which the waits of every active flowchart end.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/MemberList.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/StoryValue.hpp"

namespace engine {

class Flowchart;

class StorySystem : public System {
public:
    static constexpr const char* kName = "StorySystem";
    explicit StorySystem(Runtime& runtime) : runtime_(runtime) {}

    // The global variable of that name, or null.
    StoryValue* FindGlobal(std::string_view name);
    // Declares a global: keeps the stored value when one of the same type exists, otherwise stores
    // `initial`. Returns the stored value.
    StoryValue& Declare(const std::string& name, const StoryValue& initial);
    const std::map<std::string, StoryValue, std::less<>>& globals() const { return globals_; }

    void Add(Flowchart& flowchart);
    void Remove(Flowchart& flowchart);

    void RoutineStep() override;

private:
    Runtime& runtime_;
    std::map<std::string, StoryValue, std::less<>> globals_;
    MemberList<Flowchart> flowcharts_;
};

}  // namespace engine

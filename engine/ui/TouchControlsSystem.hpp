// Hands each frame's touches to the live on-screen controls (TouchControls), from the input layer's
// controls step: right after the frame's events are applied and before any component reads the input.
#pragma once

#include <vector>

#include "engine/scene/Runtime.hpp"

namespace engine {

class TouchControls;

class TouchControlsSystem : public System {
public:
    static constexpr const char* kName = "TouchControlsSystem";
    explicit TouchControlsSystem(Runtime& runtime);

    // Enabled controls join, disabled ones leave (TouchControls does this itself).
    void Add(TouchControls& controls);
    void Remove(TouchControls& controls);

private:
    void Step(Input& input);

    Runtime* runtime_;
    std::vector<TouchControls*> live_;
    std::vector<TouchControls*> stepping_;  // the copy a step walks, kept so that a frame allocates nothing
};

}  // namespace engine

#include "engine/ui/TouchControlsSystem.hpp"

#include <algorithm>

#include "engine/ui/TouchControls.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

TouchControlsSystem::TouchControlsSystem(Runtime& runtime) : runtime_(&runtime) {
    runtime.input().SetControlsStep([this](Input& input) { Step(input); });
}

void TouchControlsSystem::Add(TouchControls& controls) {
    if (std::find(live_.begin(), live_.end(), &controls) == live_.end()) live_.push_back(&controls);
}

void TouchControlsSystem::Remove(TouchControls& controls) {
    live_.erase(std::remove(live_.begin(), live_.end(), &controls), live_.end());
}

void TouchControlsSystem::Step(Input& input) {
    if (live_.empty()) return;
    UiSystem& ui = runtime_->system<UiSystem>();
    // A copy: a control's step may not add or remove controls, but the list must not move under it.
    stepping_.assign(live_.begin(), live_.end());
    for (TouchControls* c : stepping_) c->ReadTouches(input, ui);
    stepping_.clear();
}

}  // namespace engine

// The air gauge rules that the walking characters and the gauge-only component share: a "Sun" trigger
// volume refills it by `addair` in every physics step of the stay while it is below full (100), so it may
// end just above 100; nothing clamps it, at 100 or at 0.
#pragma once

#include "engine/physics/Collider.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Slider.hpp"

namespace game {

inline constexpr float kFullAir = 100.0f;

inline void StayInSun(const engine::Collider& other, float& air, float addair, bool& inSun) {
    if (!other.entity().CompareTag("Sun")) return;
    inSun = true;
    if (air < kFullAir) air += addair;
}

inline void LeaveSun(const engine::Collider& other, bool& inSun) {
    if (other.entity().CompareTag("Sun")) inSun = false;
}

inline void ShowAir(const engine::Ref<engine::Slider>& slider, float air) {
    if (slider) slider->SetValue(air);
}

}  // namespace game

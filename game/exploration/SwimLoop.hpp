// The endless loop that the sea's single fish and its school swim: a closed Catmull-Rom path in local
// space from where the swimmer stands at start through four waypoints and back, 30 s a loop at an even
// pace along its length, each segment measured in 10 pieces, turning its +z axis to look 0.05 of the
// path ahead. The loop lives as long as the swimmer's entity.
#pragma once

#include <array>

#include "engine/scene/Math.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Transform;
}

namespace game {

inline constexpr float kSwimLoopSeconds = 30.0f;

engine::Tween StartSwimLoop(engine::Transform& swimmer, const std::array<engine::Vector3, 4>& waypoints);

}  // namespace game

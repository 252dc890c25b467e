/*
 * Moves the entity up and down on a triangle wave computed from game time.
 */
#include "game/exploration/WavePosChange.hpp"

#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace game {

void WavePosChange::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<WavePosChange>("WavePosChange")
        .Field("speed", &WavePosChange::speed)
        .Field("addwy", &WavePosChange::addwy, runTime)
        .Field("wavePos", &WavePosChange::wavePos, runTime);
}

float WavePosChange::Bob(double time, float speed, float length) {
    // A zero length would make the span 0, and fmod by 0 gives NaN.
    if (length <= 0) return 0;
    double span = 2.0 * length;
    double r = std::fmod(time * speed, span);
    // A negative speed leaves a negative remainder, which is shifted into the span.
    if (r < 0) r += span;
    // With length 0.05 and time x speed at 0.07, r is 0.07 and the height is 0.05 - 0.02 = 0.03.
    return static_cast<float>(length - std::fabs(r - length));
}

void WavePosChange::Start() { wavePos = transform().position(); }

void WavePosChange::Update() {
    engine::Vector3 p = transform().position();
    // The height is built on the saved start, not on p.y, so the offsets do not add up over
    // frames.
    transform().SetPosition({p.x, wavePos.y + Bob(runtime().time().time, speed, addwy), p.z});
}

}  // namespace game

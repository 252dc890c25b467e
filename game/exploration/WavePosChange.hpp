// A wave that bobs: every frame its height is its start height plus a ping-pong of (game time x
// `speed`) over 0.05 units, so it rises 0.05 in 0.05 / `speed` s and sinks back in as long. The phase
// comes from the game's running time, so waves of one speed move in step; x and z are left to whatever
// else moves the entity.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class WavePosChange : public engine::Component {
public:
    float addwy = 0.05f;
    engine::Vector3 wavePos;

    static void Register(engine::TypeRegistry& registry);

    // The height above the start for game time `time`.
    static float Bob(double time, float speed, float length);

    void Start() override;
    void Update() override;

private:
    float speed = 0;
};

}  // namespace game

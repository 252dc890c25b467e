// Keeps the story camera at a fixed offset from the walking character, every frame. Only the position
// follows; the camera keeps the orientation the scene gave it.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class CameraManager : public engine::Component {
public:
    engine::EntityRef player;
    float offsetx = 0;
    float offsety = 0;
    float offsetz = 0;

    static void Register(engine::TypeRegistry& registry);

    void Update() override;
};

}  // namespace game

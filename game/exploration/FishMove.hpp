// A single fish of the sea that swims its endless loop (SwimLoop.hpp) from where `obj` stands at start.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class FishMove : public engine::Component {
public:
    engine::EntityRef obj;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
};

}  // namespace game

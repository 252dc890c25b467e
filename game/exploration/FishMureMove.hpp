// A school of fish that swims its own entity round its endless loop (SwimLoop.hpp), higher and wider
// than the single fish's.
#pragma once

#include "engine/scene/Component.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class FishMureMove : public engine::Component {
public:
    static void Register(engine::TypeRegistry& registry);

    void Start() override;
};

}  // namespace game

// What a spawner hands a freshly spawned movable entity: its destination. Spawners look this interface up
// on the copy right after spawning it, before the copy's Start runs, so any movable template will do.
#pragma once

namespace engine {
class Transform;
}

namespace game {

class IMove {
public:
    virtual ~IMove() = default;
    virtual void SetTarget(engine::Transform& newTarget) = 0;
};

}  // namespace game

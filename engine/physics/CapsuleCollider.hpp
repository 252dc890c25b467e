// A capsule collider: a cylinder with round ends, `height` end to end (never less than its diameter)
// along the local axis `direction` (0 = x, 1 = y, 2 = z), around `center`. The height scales with that
// axis's scale, the radius with the larger of the other two.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    static_assert(sizeof(int) == 4, "the kept shape watches direction as a 4-byte field");

    CapsuleCollider() { WatchFields(&radius, &height, &direction); }
    static void Register(TypeRegistry& registry);

protected:
    void MakeShape(detail::WorldShape& out) const override;
};

}  // namespace engine

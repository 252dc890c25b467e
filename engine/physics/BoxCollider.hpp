// A box collider: `size` along the entity's local axes around `center`, scaled and turned with the
// entity, so a rotated box stays a true oriented box.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::One();

    BoxCollider() { WatchFields(&size.x, &size.y, &size.z); }
    static void Register(TypeRegistry& registry);

protected:
    void MakeShape(detail::WorldShape& out) const override;
};

}  // namespace engine

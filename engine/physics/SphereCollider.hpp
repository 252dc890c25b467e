// A sphere collider around `center`. Under a non-uniform scale the sphere stays round and takes the
// largest of the three scale factors.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    SphereCollider() { WatchFields(&radius, &radius, &radius); }
    static void Register(TypeRegistry& registry);

protected:
    void MakeShape(detail::WorldShape& out) const override;
};

}  // namespace engine

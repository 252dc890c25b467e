// A box collider: `size` along the entity's local axes around `center`, scaled and turned with the
// entity, so a rotated box stays a true oriented box.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::One();

    detail::WorldShape Shape() const override;
    static void Register(TypeRegistry& registry);

private:
    // The shape is asked for several times each fixed step and seldom changes: kept with what it was
    // made from (the transform's world stamp, centre and size, compared bit for bit).
    mutable detail::WorldShape kept_;
    mutable std::uint64_t keptStamp_ = 0;
    mutable Vector3 keptCenter_, keptSize_;
    mutable bool hasKept_ = false;
};

}  // namespace engine

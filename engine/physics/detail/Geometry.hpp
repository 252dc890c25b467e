// The shapes colliders become in world space, and the queries the physics system asks of them. Internal:
// no promise beyond what Collider.hpp and Physics.hpp state.
//
// Two kinds cover the three colliders: an oriented box, and a capsule (a segment swept by a radius; a
// sphere is a capsule whose segment has no length).
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Math.hpp"

namespace engine::detail {

// A ray that starts this close to a surface counts as starting outside it, so a probe from a foot that
// rests on the ground (or sank into it by rounding) still finds the ground.
inline constexpr float kSurfaceSkin = 1e-4f;

struct WorldShape {
    enum class Kind { Box, Capsule };
    Kind kind = Kind::Box;
    // Box: centre, orientation and half extents (already scaled).
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;
    // Capsule: the segment's ends and the radius.
    Vector3 a, b;
    float radius = 0;
    // World-aligned bounds, for quick rejection.
    Vector3 min, max;
};

// Every field, bit for bit (0 and -0 differ, a NaN equals itself): where two shapes are the same by
// this, every query gives the same answer for both.
bool SameBits(const WorldShape& p, const WorldShape& q);

WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 halfExtents);
WorldShape MakeCapsule(Vector3 a, Vector3 b, float radius);
void Translate(WorldShape& shape, Vector3 delta);
// Inline: the contact pass asks it of every trigger pair, and most pairs end here.
inline bool BoundsOverlap(const WorldShape& p, const WorldShape& q) {
    return p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y && q.min.y <= p.max.y &&
           p.min.z <= q.max.z && q.min.z <= p.max.z;
}

// False only where the ray cannot hit the shape within maxDistance: it misses the shape's world bounds,
// grown by more than the exact tests' rounding and skin, between 0 and maxDistance. Inline: a ray cast
// asks it of every collider, and most end here.
inline bool RayMayHit(const WorldShape& s, const Ray& ray, float maxDistance) {
    float from = 0, to = maxDistance;
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {s.min.x, s.min.y, s.min.z};
    const float hi[3] = {s.max.x, s.max.y, s.max.z};
    for (int i = 0; i < 3; ++i) {
        // A thousandth, and a hundred-thousandth of how far from the origin the coordinates lie.
        const float margin = 1e-3f + 1e-5f * (std::fabs(o[i]) + std::fabs(lo[i]) + std::fabs(hi[i]));
        const float a = lo[i] - margin, b = hi[i] + margin;
        if (d[i] == 0) {
            if (o[i] < a || o[i] > b) return false;
            continue;
        }
        float t1 = (a - o[i]) / d[i], t2 = (b - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        from = std::max(from, t1);
        to = std::min(to, t2);
        if (from > to) return false;  // a NaN anywhere compares false and leaves the exact test to decide
    }
    return true;
}

// Where a ray with a unit direction enters the shape within maxDistance. A ray that starts inside the
// shape (deeper than kSurfaceSkin) does not hit it.
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal);

// Whether `p` and `q` overlap (touching is not overlapping); if so, the unit direction in which `p` must
// move to get out of `q` and how far.
bool Penetration(const WorldShape& p, const WorldShape& q, Vector3& normal, float& depth);

// Closest points of two segments (Ericson's method), as parameters along each.
void ClosestSegmentParams(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t);

}  // namespace engine::detail

// Ray and overlap queries on boxes and capsules. Capsule-against-box finds the deepest point of the
// capsule's segment by a ternary search: the signed distance to a box is convex along any line, so the
// search cannot be fooled by a local minimum.
#include "engine/physics/detail/Geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

// Answers ray and overlap queries on world-space boxes and capsules, a sphere being a capsule with
// equal ends. MakeBox and MakeCapsule fill a shape together with its bounds, and Translate keeps
// both in step. Penetration rejects by bounds, then picks a routine by the pair of kinds; its
// normal is the direction that moves the first shape out of the second. RaycastShape picks by kind
// and expects a unit direction. Small tolerances route degenerate segments, parallel axes and
// coincident points to fixed answers instead of divisions by nearly zero.
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
Vector3 Min(Vector3 p, Vector3 q) { return {std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)}; }
Vector3 Max(Vector3 p, Vector3 q) { return {std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)}; }
float Get(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 AxisVector(int i) { return i == 0 ? Vector3::Right() : (i == 1 ? Vector3::Up() : Vector3::Forward()); }

// The conjugate undoes the rotation only for a unit quaternion.
Vector3 ToLocal(const WorldShape& box, Vector3 world) { return box.rotation.Conjugate() * (world - box.center); }

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // Spheres arrive here with a equal to b, and the division below would fail.
    if (len2 < 1e-12f) return a;
    float t = std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Signed distance from a point to the box: positive outside, negative inside.
float BoxSignedDistance(const WorldShape& box, Vector3 world) {
    // Each component says how far the point lies beyond that pair of faces. With half extents of
    // 1, the point (3, 0, 0) gives (2, -1, -1) and distance 2; (0.5, 0, 0) gives (-0.5, -1, -1)
    // and distance -0.5.
    Vector3 q = Abs(ToLocal(box, world)) - box.halfExtents;
    Vector3 outside = Max(q, Vector3::Zero());
    float inside = std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
    return outside.Magnitude() + inside;
}

// For a point inside the box: the outward normal of the nearest face.
Vector3 NearestFaceNormal(const WorldShape& box, Vector3 world) {
    Vector3 local = ToLocal(box, world);
    Vector3 q = Abs(local) - box.halfExtents;
    int axis = 0;
    // Inside, the components are negative and the largest belongs to the nearest face. Ties keep
    // the earlier axis, so the centre of a cube leaves along +x.
    if (q.y > Get(q, axis)) axis = 1;
    if (q.z > Get(q, axis)) axis = 2;
    float sign = Get(local, axis) < 0 ? -1.0f : 1.0f;
    return box.rotation * (AxisVector(axis) * sign);
}

Vector3 ClosestOnBox(const WorldShape& box, Vector3 world) {
    Vector3 l = ToLocal(box, world);
    Vector3 h = box.halfExtents;
    // A point inside the box is its own closest point, which is why CapsuleBox turns to
    // NearestFaceNormal there.
    Vector3 c{std::clamp(l.x, -h.x, h.x), std::clamp(l.y, -h.y, h.y), std::clamp(l.z, -h.z, h.z)};
    return box.center + box.rotation * c;
}

bool CapsuleCapsule(const WorldShape& p, const WorldShape& q, Vector3& normal, float& depth) {
    float s, t;
    ClosestSegmentParams(p.a, p.b, q.a, q.b, s, t);
    Vector3 cp = p.a + (p.b - p.a) * s;
    Vector3 cq = q.a + (q.b - q.a) * t;
    Vector3 d = cp - cq;
    float dist = d.Magnitude();
    depth = p.radius + q.radius - dist;
    if (depth <= 0) return false;
    // When the closest points coincide there is no direction between them, so up is chosen.
    normal = dist > 1e-6f ? d / dist : Vector3::Up();
    return true;
}

bool CapsuleBox(const WorldShape& cap, const WorldShape& box, Vector3& normal, float& depth) {
    Vector3 ab = cap.b - cap.a;
    auto at = [&](float t) { return cap.a + ab * t; };
    float lo = 0, hi = 1;
    // A sphere has the same point at every t and needs no search.
    if (ab.SqrMagnitude() > 1e-12f) {
        for (int i = 0; i < 48; ++i) {
            float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            // Each round keeps two thirds of the range, so 48 rounds shrink it to about 3.5e-9. On
            // a tie the search moves towards a, as along a capsule lying parallel to a face, where
            // the depth is the same anyway.
            if (BoxSignedDistance(box, at(m1)) <= BoxSignedDistance(box, at(m2))) hi = m2;
            else lo = m1;
        }
    }
    Vector3 p = at((lo + hi) * 0.5f);
    float sd = BoxSignedDistance(box, p);
    // The distance is negative inside the box and so adds to the depth: radius 0.5 with the
    // segment 0.2 inside gives 0.7.
    depth = cap.radius - sd;
    if (depth <= 0) return false;
    // Only a point clearly outside has a usable direction from the surface; at or below it that
    // difference vanishes.
    if (sd > 1e-6f) {
        normal = (p - ClosestOnBox(box, p)).Normalized();
        if (normal.SqrMagnitude() == 0) normal = NearestFaceNormal(box, p);
    } else {
        normal = NearestFaceNormal(box, p);
    }
    return true;
}

// Separating axes of two oriented boxes; the axis of least overlap gives the way out.
bool BoxBox(const WorldShape& p, const WorldShape& q, Vector3& normal, float& depth) {
    Vector3 pa[3], qa[3];
    for (int i = 0; i < 3; ++i) {
        pa[i] = p.rotation * AxisVector(i);
        qa[i] = q.rotation * AxisVector(i);
    }
    Vector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = pa[i];
    for (int i = 0; i < 3; ++i) axes[n++] = qa[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 c = Cross(pa[i], qa[j]);
            // Nearly parallel edges give a cross product close to zero, whose direction would be
            // noise, so the axis is dropped.
            if (c.SqrMagnitude() > 1e-8f) axes[n++] = c.Normalized();
        }
    Vector3 between = q.center - p.center;
    depth = std::numeric_limits<float>::max();
    for (int k = 0; k < n; ++k) {
        Vector3 L = axes[k];
        float rp = 0, rq = 0;
        for (int i = 0; i < 3; ++i) {
            // Adds up how far each box reaches from its centre along L; the boxes overlap on L
            // when the two reaches exceed the distance between the centres.
            rp += Get(p.halfExtents, i) * std::fabs(Dot(pa[i], L));
            rq += Get(q.halfExtents, i) * std::fabs(Dot(qa[i], L));
        }
        float dist = Dot(between, L);
        float overlap = rp + rq - std::fabs(dist);
        // One axis without overlap proves the boxes apart, and touching counts as apart.
        if (overlap <= 0) return false;
        if (overlap < depth) {
            depth = overlap;
            // Points from q towards p. Cubes with half extents 0.5 and q 0.9 along +x overlap by
            // 0.1 on x and 1 on y and z, so p leaves along -x.
            normal = dist > 0 ? -L : L;
        }
    }
    return true;
}

// Entry of a ray into a sphere, or false.
bool RaySphere(Vector3 center, float r, const Ray& ray, float& t) {
    Vector3 oc = ray.origin - center;
    float b = Dot(oc, ray.direction);
    float c = oc.SqrMagnitude() - r * r;
    // The leading factor of the quadratic is left out because the direction has unit length.
    float h = b * b - c;
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    // Tests the exit, so a sphere wholly behind the origin fails, while an origin inside passes
    // with a negative t that the caller must filter.
    return -b + std::sqrt(h) >= 0;
}

bool RayCapsule(const WorldShape& cap, const Ray& ray, float& best, Vector3& normal) {
    // A ray that starts inside hits nothing; within the skin of the surface it still counts as
    // starting on it.
    if (Distance(ray.origin, ClosestOnSegment(cap.a, cap.b, ray.origin)) < cap.radius - kSurfaceSkin) return false;
    best = std::numeric_limits<float>::max();
    float t;
    for (Vector3 c : {cap.a, cap.b})
        if (RaySphere(c, cap.radius, ray, t) && t >= -kSurfaceSkin) best = std::min(best, t);
    Vector3 ab = cap.b - cap.a;
    float len = ab.Magnitude();
    if (len > 1e-6f) {
        Vector3 u = ab / len;
        Vector3 oc = ray.origin - cap.a;
        // Taking out the part along the axis reduces the side to a circle in a plane. The
        // direction loses length by this, so A stays in the formula.
        Vector3 o = oc - u * Dot(oc, u);
        Vector3 d = ray.direction - u * Dot(ray.direction, u);
        float A = d.SqrMagnitude();
        // A ray parallel to the axis can only enter through the round ends, tested above.
        if (A > 1e-12f) {
            float B = Dot(o, d);
            float C = o.SqrMagnitude() - cap.radius * cap.radius;
            float h = B * B - A * C;
            if (h >= 0) {
                t = (-B - std::sqrt(h)) / A;
                // The formula describes an endless cylinder; a hit beyond either end is left to
                // the spheres.
                float along = Dot(ray.GetPoint(t) - cap.a, u);
                if (t >= -kSurfaceSkin && along >= 0 && along <= len) best = std::min(best, t);
            }
        }
    }
    if (best == std::numeric_limits<float>::max()) return false;
    // A start within the skin can give a slightly negative distance, reported as 0.
    best = std::max(best, 0.0f);
    Vector3 p = ray.GetPoint(best);
    normal = (p - ClosestOnSegment(cap.a, cap.b, p)).Normalized();
    if (normal.SqrMagnitude() == 0) normal = -ray.direction;
    return true;
}

bool RayBox(const WorldShape& box, const Ray& ray, float& distance, Vector3& normal) {
    Vector3 o = ToLocal(box, ray.origin);
    Vector3 d = box.rotation.Conjugate() * ray.direction;
    Vector3 h = box.halfExtents;
    if (std::fabs(o.x) < h.x - kSurfaceSkin && std::fabs(o.y) < h.y - kSurfaceSkin && std::fabs(o.z) < h.z - kSurfaceSkin)
        return false;
    float tEnter = -std::numeric_limits<float>::max(), tExit = std::numeric_limits<float>::max();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        float oi = Get(o, i), di = Get(d, i), hi = Get(h, i);
        if (std::fabs(di) < 1e-9f) {
            // A ray parallel to a pair of faces never crosses them: it misses if it starts outside
            // them, and otherwise they set no limit.
            if (std::fabs(oi) > hi) return false;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box only after the last of the three entries, and that axis gives
        // the face hit. From (-3, 0, 0) along +x at a box with half extents 1, x is entered at 2
        // and left at 4, so the distance is 2 and the normal -x.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
    }
    if (enterAxis < 0 || tEnter > tExit || tExit < 0 || tEnter < -kSurfaceSkin) return false;
    distance = std::max(tEnter, 0.0f);
    normal = box.rotation * (AxisVector(enterAxis) * (Get(d, enterAxis) > 0 ? -1.0f : 1.0f));
    return true;
}

}  // namespace

WorldShape MakeBox(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = center;
    s.rotation = rotation;
    s.halfExtents = Abs(halfExtents);
    Vector3 extent;
    // Sums what each box axis reaches along the world axes; a cube with half extents 1 turned 45
    // degrees about y reaches about 1.414 along x and z.
    for (int i = 0; i < 3; ++i) extent += Abs(rotation * AxisVector(i)) * Get(s.halfExtents, i);
    s.min = center - extent;
    s.max = center + extent;
    return s;
}

WorldShape MakeCapsule(Vector3 a, Vector3 b, float radius) {
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = std::fabs(radius);
    s.center = (a + b) * 0.5f;
    Vector3 r{s.radius, s.radius, s.radius};
    s.min = Min(a, b) - r;
    s.max = Max(a, b) + r;
    return s;
}

void Translate(WorldShape& shape, Vector3 delta) {
    // Moves the fields of both kinds without asking which is in use; rotation and sizes do not
    // depend on position.
    shape.center += delta;
    shape.a += delta;
    shape.b += delta;
    shape.min += delta;
    shape.max += delta;
}

bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
    bool hit = shape.kind == WorldShape::Kind::Box ? RayBox(shape, ray, distance, normal)
                                                   : RayCapsule(shape, ray, distance, normal);
    // The distance is compared only after a hit, as a miss may leave it unset.
    return hit && distance <= maxDistance;
}

bool Penetration(const WorldShape& p, const WorldShape& q, Vector3& normal, float& depth) {
    using K = WorldShape::Kind;
    if (!BoundsOverlap(p, q)) return false;
    if (p.kind == K::Capsule && q.kind == K::Capsule) return CapsuleCapsule(p, q, normal, depth);
    if (p.kind == K::Capsule && q.kind == K::Box) return CapsuleBox(p, q, normal, depth);
    if (p.kind == K::Box && q.kind == K::Capsule) {
        if (!CapsuleBox(q, p, normal, depth)) return false;
        // The shapes were passed in swapped order, so the normal is turned to push p out of q
        // again.
        normal = -normal;
        return true;
    }
    return BoxBox(p, q, normal, depth);
}

// Finds s on the first segment and t on the second, both from 0 to 1, where the two come closest.
// Segments shorter than the tolerance are treated as points first, since a and e are divisors
// later.
void ClosestSegmentParams(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, float& s, float& t) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    const float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        s = t = 0;
        return;
    }
    if (a <= eps) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    float c = Dot(d1, r);
    if (e <= eps) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    float b = Dot(d1, d2);
    float denom = a * e - b * b;
    // Parallel segments have no single answer, so s starts at 0 and t follows from it.
    s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // Clamping t moves the point on the second segment, so s is worked out again for that end, as
    // -c / a for t = 0 and (b - c) / a for t = 1.
    if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

}  // namespace engine::detail

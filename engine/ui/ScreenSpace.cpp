/*
 * Maps screen points onto UI rectangles in steps that build on each other: a ray, its hit on the
 * rectangle's plane, the hit in local space, and the containment test. A null camera selects the
 * overlay case, where world x and y are used as pixels. The output arguments are written only on
 * success.
 */
#include "engine/ui/ScreenSpace.hpp"

#include <cmath>

#include "engine/render/Camera.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

Ray UiScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay(screenPoint);
    // Far enough in front of any overlay element's depth.
    return {{screenPoint.x, screenPoint.y, -100000.0f}, {0, 0, 1}};
}

Vector2 UiWorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera, Vector3& world) {
    // The plane is taken from the transform, which may lag behind a moved anchor until synced.
    rect.SyncLayout();
    const Transform& t = rect.transform();
    Ray ray = UiScreenPointToRay(camera, screenPoint);
    Vector3 normal = t.rotation() * Vector3::Forward();
    float denom = Dot(ray.direction, normal);
    // Guards the division below when the ray runs almost parallel to the plane.
    if (std::fabs(denom) < 1e-6f) return false;
    // For an overlay element at z 0, the ray starting at z -100000 gives 100000 here and lands on
    // z 0.
    float along = Dot(t.position() - ray.origin, normal) / denom;
    if (along < 0) return false;
    world = ray.GetPoint(along);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 l = rect.transform().InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
    Vector2 local;
    // Both sides are relative to the pivot: a width of 100 with pivot 0.5 spans -50 to 50, so
    // local x 60 is outside.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine

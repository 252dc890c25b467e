/*
 * Picks the main camera and converts between world points, viewport points and screen pixels. Each
 * conversion works from the clipped viewport rectangle, scaled to pixels by the current screen
 * size, so projection and picking agree on the same area. The vertical field of view sets the
 * scale, and the aspect ratio widens it horizontally.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/RectField.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

void Camera::Register(TypeRegistry& registry) {
    registry.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor);
}

namespace {

Camera* SearchMain(const Scene& scene) {
    Camera* first = nullptr;
    for (Entity* e : scene.AllEntities()) {
        if (!e->activeInHierarchy()) continue;
        for (const auto& component : e->components()) {
            auto* c = ComponentAs<Camera>(*component);
            if (!c || !c->enabled()) continue;
            // A tagged camera ends the search at once; an untagged one is only remembered, since a
            // tagged one may still follow.
            if (e->CompareTag("MainCamera")) return c;
            if (!first) first = c;
        }
    }
    return first;
}

}  // namespace

Camera* Camera::Main(Runtime& runtime) {
    // Asked several times a frame, while the scene's shape rarely changes: the answer is kept until the
    // scene's structure version moves (which no two scene states share, so an old scene's camera is never
    // handed out).
    RenderWorld::KeptMainCamera& kept = runtime.system<RenderWorld>().keptMainCamera();
    const Scene& scene = runtime.scene();
    // A search that found no camera is kept too, as null, until the scene or its version changes.
    if (kept.scene != &scene || kept.version != scene.structureVersion())
        kept = {&scene, scene.structureVersion(), SearchMain(scene)};
    return kept.camera;
}

Rect Camera::ClippedRect() const {
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far corner is clamped, not the width: x -0.25 with width 1 gives 0 to 0.75, so the width
    // becomes 0.75.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Camera::PixelRect() const {
    App& app = runtime().app();
    Rect r = ClippedRect();
    float w = static_cast<float>(app.screenWidth()), h = static_cast<float>(app.screenHeight());
    return {r.x * w, r.y * h, r.width * w, r.height * h};
}

float Camera::aspect() const {
    Rect p = PixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Vector3 Camera::forward() const { return transform().forward(); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Quaternion inv = transform().rotation().Conjugate();
    Vector3 v = inv * (world - transform().position());
    float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float a = aspect();
    // A point level with the camera has no projection; the centre is returned instead of dividing
    // by almost zero.
    if (std::fabs(v.z) < 1e-6f) return {0.5f, 0.5f, v.z};
    // A negative z flips both signs, so a point behind the camera lands mirrored and callers must
    // check z.
    float ndcX = v.x / (v.z * tanHalf * a);
    float ndcY = v.y / (v.z * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    Rect p = PixelRect();
    return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Rect p = PixelRect();
    // A rectangle without area falls back to its centre, which gives a ray straight ahead.
    float vx = p.width > 0 ? (screen.x - p.x) / p.width : 0.5f;
    float vy = p.height > 0 ? (screen.y - p.y) / p.height : 0.5f;
    float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    Vector3 local{(vx * 2 - 1) * tanHalf * aspect(), (vy * 2 - 1) * tanHalf, 1.0f};
    Vector3 dir = (transform().rotation() * local).Normalized();
    // Dividing by the cosine to the forward axis starts each ray on the near plane. With a 60
    // degree view, the middle of the top edge has cosine 0.866, so a near distance of 0.3 means
    // about 0.346 along the ray.
    Vector3 origin = transform().position() + dir * (nearClipPlane / std::max(1e-6f, Dot(dir, forward())));
    return {origin, dir};
}

}  // namespace engine

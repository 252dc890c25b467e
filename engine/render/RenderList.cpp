/*
 * Collects one frame's drawing data from the scene. BuildRenderList first settles the main camera
 * and the two depth-of-field settings, then walks the active entities once, gathering enabled
 * cameras and letting AddRenderers fill the other lists. Views are added after the cameras are
 * sorted, because AddView appends them in drawing order. Positions, colours and lens settings are
 * copied, but materials are shared pointers, so a later change to a material shows through an
 * existing list.
 */
#include "engine/render/RenderList.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/render/CameraRig.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {

// A missing profile or effect gives the default, whose mode is Off. Returning a copy keeps the
// list apart from later changes to the profile.
DepthOfField DepthOfFieldOf(const std::shared_ptr<PostProcessProfile>& profile) {
    DepthOfField* dof = profile ? profile->depthOfField() : nullptr;
    return dof ? *dof : DepthOfField{};
}

// The profile the main camera's view is drawn with (see the header).
std::shared_ptr<PostProcessProfile> MainProfile(Runtime& runtime) {
    // Any step may come up empty (no render world, live rig, post-processing component or profile
    // on it), and then the scene's volume decides.
    if (auto* world = runtime.findSystem<RenderWorld>())
        if (CameraRig* rig = world->cameraRigs().liveRig())
            if (auto* pp = rig->entity().GetComponent<CameraRigPostProcessing>(); pp && pp->profile) return pp->profile;
    PostProcessVolume* volume = PostProcessVolume::Main(runtime);
    return volume ? volume->profile : nullptr;
}

void AddView(RenderList& out, Camera& cam, Camera* main, const DepthOfField& mainDof, const DepthOfField& sceneDof) {
    // The clipped rectangle only decides whether the camera is listed; the view itself carries
    // PixelRect.
    if (cam.ClippedRect().width <= 0 || cam.ClippedRect().height <= 0) return;
    ViewDraw v;
    v.camera = EntityRef(&cam.entity());
    v.isMain = &cam == main;
    v.pixelRect = cam.PixelRect();
    v.position = cam.transform().position();
    v.rotation = cam.transform().rotation();
    v.fieldOfView = cam.fieldOfView;
    v.nearClipPlane = cam.nearClipPlane;
    v.farClipPlane = cam.farClipPlane;
    v.backgroundColor = cam.backgroundColor;
    // A rig's profile reaches the main view only; other views take the scene volume's.
    v.depthOfField = v.isMain ? mainDof : sceneDof;
    out.views.push_back(v);
}

void AddRenderers(RenderList& out, Entity& e) {
    for (SpriteRenderer* s : e.GetComponents<SpriteRenderer>()) {
        if (!s->enabled() || !s->sprite || s->color.a <= 0) continue;
        out.sprites.push_back({EntityRef(&e), s->sprite->imagePath(), s->WorldCorners(), s->color, s->flipX, s->flipY,
                               s->sortingOrder});
    }
    for (SkyRenderer* s : e.GetComponents<SkyRenderer>()) {
        if (!s->enabled() || !s->material) continue;
        // Half sizes centre the quad on the entity's origin: a size of 4 by 2 gives local corners
        // from (-2, -1) to (2, 1).
        float hx = s->size.x * 0.5f, hy = s->size.y * 0.5f;
        const Transform& t = e.transform();
        out.skies.push_back({EntityRef(&e),
                             {t.TransformPoint({-hx, -hy, 0}), t.TransformPoint({hx, -hy, 0}),
                              t.TransformPoint({hx, hy, 0}), t.TransformPoint({-hx, hy, 0})},
                             s->topColor(),
                             s->underColor()});
    }
    for (MeshRenderer* m : e.GetComponents<MeshRenderer>()) {
        if (!m->enabled() || !m->material) continue;
        out.meshes.push_back({EntityRef(&e), m->mesh, e.transform().localToWorldMatrix(), m->material, m->sortingOrder});
    }
    for (ParticleSystem* p : e.GetComponents<ParticleSystem>()) {
        if (!p->enabled()) continue;
        std::string texture = p->sprite ? p->sprite->imagePath() : std::string();
        for (const Particle& particle : p->particles())
            out.particles.push_back({EntityRef(&e), texture, particle.position, particle.size, particle.color});
    }
    for (FullScreenEffect* f : e.GetComponents<FullScreenEffect>()) {
        if (!f->enabled() || !f->material) continue;
        out.screenEffects.push_back({EntityRef(&e), f->material, f->progress()});
    }
}

}  // namespace

const ViewDraw* RenderList::mainView() const {
    for (const ViewDraw& v : views)
        if (v.isMain) return &v;
    return nullptr;
}

// In a built list the sprites are sorted, so an entity with several gets the one with the lowest
// sorting order. The pointer leads into the vector and must not outlive it.
const SpriteDraw* RenderList::FindSprite(const Entity& entity) const {
    for (const SpriteDraw& s : sprites)
        if (s.entity.get() == &entity) return &s;
    return nullptr;
}

RenderList BuildRenderList(Runtime& runtime) {
    RenderList out;
    Camera* main = Camera::Main(runtime);
    DepthOfField mainDof = DepthOfFieldOf(MainProfile(runtime));
    PostProcessVolume* volume = PostProcessVolume::Main(runtime);
    DepthOfField sceneDof = DepthOfFieldOf(volume ? volume->profile : nullptr);
    std::vector<Camera*> cameras;
    for (Entity* e : runtime.scene().AllEntities()) {
        if (!e->activeInHierarchy()) continue;
        for (Camera* c : e->GetComponents<Camera>())
            if (c->enabled()) cameras.push_back(c);
        AddRenderers(out, *e);
    }
    // The stable sort keeps scene order between equal depths: cameras A, B, C with depths 1, 0, 0
    // are drawn B, C, A.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras) AddView(out, *c, main, mainDof, sceneDof);
    // Only sprites are reordered here; meshes stay in scene order and carry their sortingOrder
    // along.
    std::stable_sort(out.sprites.begin(), out.sprites.end(),
                     [](const SpriteDraw& a, const SpriteDraw& b) { return a.sortingOrder < b.sortingOrder; });
    return out;
}

}  // namespace engine

/*
 * Builds the per-frame snapshot of what is to be drawn. RenderListBuilder::Build clears the list,
 * takes the cached cameras, volume and renderers from Kept, turns each renderer into draws, adds
 * the views with their depth of field, sorts the sprites and last lets the UI layer append its
 * graphics. The cache holds raw pointers and is rebuilt when the scene's structure version
 * changes, while values such as colours, positions and depths are read afresh on each build.
 * BuildRenderList does the same once with a throwaway builder.
 */
#include "engine/render/RenderList.hpp"

#include <algorithm>
#include <atomic>

#include "engine/anim/Animator.hpp"
#include "engine/app/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/CameraRig.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {

// Null until the UI layer installs its function, and Build then leaves the ui list empty. Relaxed
// ordering is enough for the pointer alone; it would not publish other data written before it.
std::atomic<RenderListPart> uiPart{nullptr};

// Returns a copy, so the list does not depend on the profile staying alive. A null profile and one
// without the effect both give the default, whose mode is Off.
DepthOfField DepthOfFieldOf(const std::shared_ptr<PostProcessProfile>& profile) {
    DepthOfField* dof = profile ? profile->depthOfField() : nullptr;
    return dof ? *dof : DepthOfField{};
}

// The profile the main camera's view is drawn with (see the header), given the scene's volume.
std::shared_ptr<PostProcessProfile> MainProfile(Runtime& runtime, const PostProcessVolume* volume) {
    // The live rig's profile wins as a whole: if it has no depth-of-field effect the main view
    // gets none, and the volume's is not used in its place.
    if (auto* world = runtime.findSystem<RenderWorld>())
        if (CameraRig* rig = world->cameraRigs().liveRig())
            if (auto* pp = rig->entity().GetComponent<CameraRigPostProcessing>(); pp && pp->profile) return pp->profile;
    return volume ? volume->profile : nullptr;
}

// A quad of `size` in the transform's xy plane, centred on it: bottom left, bottom right, top right, top left.
std::array<Vector3, 4> CentredQuad(const Transform& t, Vector2 size) {
    // The half sizes are in local units, so a size of 2 by 1 puts corners at x = -1 and 1, y =
    // -0.5 and 0.5 before the transform places, turns and scales them.
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    return {t.TransformPoint({-hx, -hy, 0}), t.TransformPoint({hx, -hy, 0}), t.TransformPoint({hx, hy, 0}),
            t.TransformPoint({-hx, hy, 0})};
}

void AddView(RenderList& out, Camera& cam, Camera* main, const DepthOfField& mainDof, const DepthOfField& sceneDof) {
    // A viewport with nothing left on the screen yields no view, so even the main camera can be
    // absent from the list.
    if (cam.ClippedRect().width <= 0 || cam.ClippedRect().height <= 0) return;
    ViewDraw v;
    v.camera = EntityRef(&cam.entity());
    // With no main camera, main is null and no view is marked, so each one takes the scene
    // volume's depth of field.
    v.isMain = &cam == main;
    v.depth = cam.depth;
    v.viewport = cam.ClippedRect();
    v.pixelRect = cam.PixelRect();
    v.position = cam.transform().position();
    v.rotation = cam.transform().rotation();
    v.fieldOfView = cam.fieldOfView;
    v.nearClipPlane = cam.nearClipPlane;
    v.farClipPlane = cam.farClipPlane;
    v.backgroundColor = cam.backgroundColor;
    v.depthOfField = v.isMain ? mainDof : sceneDof;
    out.views.push_back(v);
}

}  // namespace

// The pointer leads into the views vector and is good only until the list is cleared or rebuilt.
// Null when there is no main camera or its viewport is empty.
const ViewDraw* RenderList::mainView() const {
    for (const ViewDraw& v : views)
        if (v.isMain) return &v;
    return nullptr;
}

// A linear search in list order; once Build has sorted the sprites, the first match is the
// entity's sprite with the lowest sorting order.
const SpriteDraw* RenderList::FindSprite(const Entity& entity) const {
    for (const SpriteDraw& s : sprites)
        if (s.entity.get() == &entity) return &s;
    return nullptr;
}

void RenderList::Clear() {
    views.clear();
    sprites.clear();
    skies.clear();
    meshes.clear();
    particles.clear();
    screenEffects.clear();
    ui.clear();
}

// A failed load is stored as null too, so a bad name costs one load and one log line per builder
// rather than one each frame. Entries are not removed, so the returned pointer lasts as long as
// the builder.
const Sprite* RenderListBuilder::Frame(Runtime& runtime, const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        std::shared_ptr<Sprite> s = LoadSprite(runtime.resources(), "sprite:" + name);
        if (!s) Log("render: the animation frame \"sprite:" + name + "\" cannot be loaded; the scene's sprite shows");
        it = frames_.emplace(name, std::move(s)).first;
    }
    return it->second.get();
}

const RenderListBuilder::KeptScene& RenderListBuilder::Kept(Runtime& runtime) {
    const Scene& scene = runtime.scene();
    // This comparison is what keeps the raw pointers usable: a change that adds, removes or
    // switches an entity or component must raise the structure version, or later frames would use
    // stale ones.
    if (kept_.version == scene.structureVersion()) return kept_;
    kept_ = KeptScene{};
    kept_.version = scene.structureVersion();
    for (Entity* e : scene.AllEntities()) {
        if (!e->activeInHierarchy()) continue;
        // Looked up once per entity and kept even when the animator is disabled; AddSprite checks
        // its state each frame.
        const Animator* animator = e->GetComponent<Animator>();
        for (const auto& component : e->components()) {
            if (!component->enabled()) continue;
            Component& c = *component;
            if (auto* camera = ComponentAs<Camera>(c)) kept_.cameras.push_back(camera);
            if (auto* v = ComponentAs<PostProcessVolume>(c); v && !kept_.volume) kept_.volume = v;
            // Records the kind beside the component, so that AddRenderer can switch on it and use
            // a static_cast instead of testing types each frame.
            const Kind kinds[] = {ComponentAs<SpriteRenderer>(c) ? Kind::Sprite : Kind::None,
                                  ComponentAs<SkyRenderer>(c) ? Kind::Sky : Kind::None,
                                  ComponentAs<MeshRenderer>(c) ? Kind::Mesh : Kind::None,
                                  ComponentAs<ParticleSystem>(c) ? Kind::Particles : Kind::None,
                                  ComponentAs<FullScreenEffect>(c) ? Kind::ScreenEffect : Kind::None};
            for (Kind kind : kinds)
                if (kind != Kind::None) kept_.renderers.push_back({e, &c, animator, kind});
        }
    }
    return kept_;
}

void RenderListBuilder::AddSprite(RenderList& out, Runtime& runtime, const KeptRenderer& r) {
    auto& s = static_cast<SpriteRenderer&>(*r.component);
    // The renderer needs a sprite of its own even when an animator supplies the picture; without
    // one, no frame is shown.
    if (!s.sprite || s.color.a <= 0) return;
    SpriteDraw draw{EntityRef(r.entity), s.sprite->imagePath(), s.WorldCorners(), s.color, s.flipX, s.flipY, s.sortingOrder};
    // A loaded frame replaces the picture and the corners, since its size may differ from the
    // sprite's. Colour, flips and sorting order stay those of the renderer.
    if (r.animator && r.animator->isActiveAndEnabled() && !r.animator->currentSprite().empty())
        if (const Sprite* frame = Frame(runtime, r.animator->currentSprite())) {
            draw.texture = frame->imagePath();
            draw.corners = CentredQuad(r.entity->transform(), frame->worldSize());
        }
    out.sprites.push_back(std::move(draw));
}

void RenderListBuilder::AddRenderer(RenderList& out, Runtime& runtime, const KeptRenderer& r) {
    Entity& e = *r.entity;
    switch (r.kind) {
        case Kind::Sprite: AddSprite(out, runtime, r); break;
        case Kind::Sky:
            if (auto& s = static_cast<SkyRenderer&>(*r.component); s.material)
                out.skies.push_back({EntityRef(&e), CentredQuad(e.transform(), s.size), s.topColor(), s.underColor()});
            break;
        case Kind::Mesh:
            // The list shares the material instead of copying it, which keeps it alive for as long
            // as the list is.
            if (auto& m = static_cast<MeshRenderer&>(*r.component); m.material)
                out.meshes.push_back({EntityRef(&e), m.mesh, e.transform().localToWorldMatrix(), m.material, m.sortingOrder});
            break;
        case Kind::Particles: {
            auto& p = static_cast<ParticleSystem&>(*r.component);
            // Fetched once per system and copied into each particle's draw; without a sprite it
            // stays empty, which the list defines as a soft dot.
            std::string texture = p.sprite ? p.sprite->imagePath() : std::string();
            for (const Particle& particle : p.particles())
                out.particles.push_back({EntityRef(&e), texture, particle.position, particle.size, particle.color});
            break;
        }
        case Kind::ScreenEffect:
            if (auto& f = static_cast<FullScreenEffect&>(*r.component); f.material)
                out.screenEffects.push_back({EntityRef(&e), f.material, f.progress()});
            break;
        case Kind::None: break;
    }
}

void RenderListBuilder::Build(Runtime& runtime, RenderList& out) {
    out.Clear();
    Camera* main = Camera::Main(runtime);
    const KeptScene& kept = Kept(runtime);
    for (const KeptRenderer& r : kept.renderers) AddRenderer(out, runtime, r);
    DepthOfField mainDof = DepthOfFieldOf(MainProfile(runtime, kept.volume));
    DepthOfField sceneDof = DepthOfFieldOf(kept.volume ? kept.volume->profile : nullptr);
    // Sorts a copy, because the kept list has to stay in scene order for ties, and depths may
    // change without a new structure version. Cameras A, B, C with depths 0, -1, 0 are drawn as B,
    // A, C.
    cameras_ = kept.cameras;
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameras_) AddView(out, *c, main, mainDof, sceneDof);
    SortSprites(out.sprites);
    // Runs last, so the UI's function receives a list whose views and sprites are already complete
    // and sorted.
    if (RenderListPart part = uiPart.load(std::memory_order_relaxed)) part(runtime, out);
}

void RenderListBuilder::SortSprites(std::vector<SpriteDraw>& sprites) {
    // By sorting order, ties in the order found. std::stable_sort would take a buffer of whole draws
    // from the heap every frame; the places are sorted instead, with the place itself breaking ties,
    // and the draws moved once into a list kept from the last frame.
    const auto byOrder = [](const SpriteDraw& a, const SpriteDraw& b) { return a.sortingOrder < b.sortingOrder; };
    // Leaves early when the scene order already fits, which includes an empty list and sprites
    // that share one sorting order.
    if (std::is_sorted(sprites.begin(), sprites.end(), byOrder)) return;
    spriteOrder_.resize(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) spriteOrder_[i] = static_cast<std::uint32_t>(i);
    // Sorts indices by order, then by index: sorting orders 5, 1, 5 give the places 1, 0, 2, so
    // the two fives keep their sequence.
    std::sort(spriteOrder_.begin(), spriteOrder_.end(), [&sprites](std::uint32_t a, std::uint32_t b) {
        return sprites[a].sortingOrder != sprites[b].sortingOrder ? sprites[a].sortingOrder < sprites[b].sortingOrder : a < b;
    });
    sortedSprites_.resize(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) sortedSprites_[i] = std::move(sprites[spriteOrder_[i]]);
    // The swap hands the sorted draws to the list and keeps its old storage here for the next
    // frame; the moved-from draws in it are overwritten before they are read.
    sprites.swap(sortedSprites_);
}

// A new builder starts with nothing kept, so each call scans the whole scene and fetches animation
// frames again; for repeated frames, hold on to one RenderListBuilder.
RenderList BuildRenderList(Runtime& runtime) {
    RenderList out;
    RenderListBuilder().Build(runtime, out);
    return out;
}

// Replaces whatever function was set before; passing null turns the UI part off, as Build tests
// the pointer before calling it.
void SetUiRenderListPart(RenderListPart part) { uiPart.store(part, std::memory_order_relaxed); }

}  // namespace engine

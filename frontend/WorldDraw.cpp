/*
 * Translates the engine's render list into quads the renderer can draw. Add first resolves each
 * sprite once, with its animation frame if it has one, then builds a view per camera and fills it
 * with skies, meshes, copies of those sprites and particles. Particles are built per view because
 * they turn towards its camera. Loaded frames and the names of unknown meshes stay in the
 * WorldDraw object between calls, so one instance should serve many frames.
 */
#include "frontend/WorldDraw.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/app/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "frontend/DepthOfFieldLens.hpp"

namespace frontend {

using engine::Color;
using engine::Vector3;

namespace {

// Pose, lens and clear colour come from the render list; only the viewport, depth and source need
// the live camera component. If that is gone, the view covers the full screen at depth 0 with a
// null source.
DrawView MakeView(const engine::ViewDraw& v) {
    DrawView view;
    engine::Entity* e = v.camera.get();
    const engine::Camera* cam = e ? e->GetComponent<engine::Camera>() : nullptr;
    view.source = cam;
    view.camera.position = v.position;
    view.camera.rotation = v.rotation;
    view.camera.fieldOfView = v.fieldOfView;
    view.camera.nearClip = v.nearClipPlane;
    view.camera.farClip = v.farClipPlane;
    view.camera.viewport = cam ? cam->ClippedRect() : engine::Rect{0, 0, 1, 1};
    view.depth = cam ? cam->depth : 0;
    view.clearColor = v.backgroundColor;
    // The blur is worked out for the view's height in pixels, so a split view gets its own value.
    view.depthOfField = LensBlur(v.depthOfField, v.pixelRect.height);
    return view;
}

// The sprite renderer's quad, with the animator's frame in place of the scene's picture when it shows one.
DrawQuad SpriteQuad(const engine::SpriteDraw& s, const engine::Sprite* frame) {
    DrawQuad q;
    q.texture = s.texture;
    q.corners = s.corners;
    if (frame) {
        q.texture = frame->imagePath();
        engine::Vector2 size = frame->worldSize();
        float hx = size.x * 0.5f, hy = size.y * 0.5f;
        // Dereferences the entity unchecked: a frame may be passed only when the entity still
        // resolves, which Add makes sure of.
        const engine::Transform& t = s.entity->transform();
        // Corners run bottom left, bottom right, top right, top left around the entity's origin. A
        // 2 x 1 frame spans -1 to 1 by -0.5 to 0.5 before the transform applies.
        q.corners = {t.TransformPoint({-hx, -hy, 0}), t.TransformPoint({hx, -hy, 0}), t.TransformPoint({hx, hy, 0}),
                     t.TransformPoint({-hx, hy, 0})};
    }
    // Start and extent, so a flip starts at the far edge and runs backwards: flipX gives 1 with
    // width -1, covering 1 down to 0.
    q.uv = {s.flipX ? 1.0f : 0.0f, s.flipY ? 1.0f : 0.0f, s.flipX ? -1.0f : 1.0f, s.flipY ? -1.0f : 1.0f};
    q.color = s.color;
    q.sortingOrder = s.sortingOrder;
    return q;
}

DrawQuad SkyQuad(const engine::SkyDraw& s) {
    DrawQuad q;
    q.corners = s.corners;
    q.color = s.under;
    q.topColor = s.top;
    q.sortingOrder = kSkySortingOrder;
    return q;
}

DrawQuad ParticleQuad(const engine::ParticleDraw& p, const CameraView& camera) {
    float h = p.size * 0.5f;
    // Turning the half axes by the camera's rotation keeps the square parallel to the view plane;
    // a size of 2 reaches 1 unit each way from the centre.
    DrawQuad q = DrawQuad::Billboard(p.position, camera.rotation * Vector3{h, 0, 0}, camera.rotation * Vector3{0, h, 0});
    q.texture = p.texture.empty() ? std::string(kSoftDotTexture) : p.texture;
    q.color = p.color;
    return q;
}

std::optional<DrawTransition> Transition(const engine::RenderList& model) {
    std::optional<DrawTransition> out;
    for (const engine::ScreenEffectDraw& fx : model.screenEffects) {
        // Only a strictly higher progress replaces the current pick, so the first of equals stays:
        // 0.3, 0.7, 0.7 selects the second effect.
        if (out && !(fx.progress > out->progress)) continue;
        DrawTransition t;
        t.progress = fx.progress;
        if (fx.material && fx.material->HasColor("_Color")) t.color = fx.material->GetColor("_Color");
        out = t;
    }
    return out;
}

}  // namespace

// The returned pointer belongs to frames_, which never drops an entry here, so it stays valid as
// long as this object does. Caching null as well means a broken name is loaded and logged once
// instead of on every frame.
const engine::Sprite* WorldDraw::Frame(engine::Runtime& runtime, const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        std::shared_ptr<engine::Sprite> s = engine::LoadSprite(runtime.resources(), "sprite:" + name);
        if (!s) engine::Log("render: the animation frame \"sprite:" + name + "\" cannot be loaded; the scene's sprite shows");
        it = frames_.emplace(name, std::move(s)).first;
    }
    return it->second.get();
}

void WorldDraw::AddMeshes(const engine::RenderList& model, DrawView& view) {
    for (const engine::MeshDraw& m : model.meshes) {
        if (m.mesh != "quad") {
            // insert reports true only for a new name, which keeps the log to one line although
            // this runs for every view and frame.
            if (unknownMeshes_.insert(m.mesh).second)
                engine::Log("render: the mesh \"" + m.mesh + "\" is not one the window draws; only \"quad\" is");
            continue;
        }
        DrawQuad q;
        // The mesh is a unit square centred on its origin, so localToWorld alone gives its size; a
        // scale of 3 makes it 3 units wide.
        q.corners = {m.localToWorld.MultiplyPoint({-0.5f, -0.5f, 0}), m.localToWorld.MultiplyPoint({0.5f, -0.5f, 0}),
                     m.localToWorld.MultiplyPoint({0.5f, 0.5f, 0}), m.localToWorld.MultiplyPoint({-0.5f, 0.5f, 0})};
        if (m.material && m.material->HasColor("_Color")) q.color = m.material->GetColor("_Color");
        q.sortingOrder = m.sortingOrder;
        view.quads.push_back(q);
    }
}

// Views are appended to `out`, but its transition is overwritten, even with none.
void WorldDraw::Add(engine::Runtime& runtime, const engine::RenderList& model, DrawList& out) {
    // The sprites' frames are the same for every view: look them up once.
    std::vector<DrawQuad> sprites;
    sprites.reserve(model.sprites.size());
    for (const engine::SpriteDraw& s : model.sprites) {
        // Stays null without an active animator that names a sprite, or when that sprite fails to
        // load; SpriteQuad then keeps the scene's own picture and corners.
        const engine::Sprite* frame = nullptr;
        if (engine::Entity* e = s.entity.get())
            if (const auto* anim = e->GetComponent<engine::Animator>();
                anim && anim->isActiveAndEnabled() && !anim->currentSprite().empty())
                frame = Frame(runtime, anim->currentSprite());
        sprites.push_back(SpriteQuad(s, frame));
    }
    for (const engine::ViewDraw& v : model.views) {
        DrawView view = MakeView(v);
        // An upper bound, since AddMeshes skips meshes it does not know.
        view.quads.reserve(model.skies.size() + sprites.size() + model.meshes.size() + model.particles.size());
        for (const engine::SkyDraw& s : model.skies) view.quads.push_back(SkyQuad(s));
        AddMeshes(model, view);
        // Copied rather than moved, because the next view needs the same sprites.
        view.quads.insert(view.quads.end(), sprites.begin(), sprites.end());
        for (const engine::ParticleDraw& p : model.particles) view.quads.push_back(ParticleQuad(p, view.camera));
        out.views.push_back(std::move(view));
    }
    out.transition = Transition(model);
}

}  // namespace frontend

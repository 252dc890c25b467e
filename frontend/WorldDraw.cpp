/*
 * Translates the render list's world into draw views. Add turns the sprites into quads once, then
 * builds for each camera a view holding skies, meshes, sprites and particles, appended in that
 * order, and finally sets the frame's transition. Sprite texture names are moved out of the model,
 * so a given list can be translated only once, while the rest of it is just read.
 */
#include "frontend/WorldDraw.hpp"

#include <iterator>

#include "engine/app/Log.hpp"
#include "frontend/DepthOfFieldLens.hpp"

namespace frontend {

using engine::Color;
using engine::Vector3;

namespace {

DrawView MakeView(const engine::ViewDraw& v) {
    DrawView view;
    view.isMain = v.isMain;
    view.camera.position = v.position;
    view.camera.rotation = v.rotation;
    view.camera.fieldOfView = v.fieldOfView;
    view.camera.nearClip = v.nearClipPlane;
    view.camera.farClip = v.farClipPlane;
    view.camera.viewport = v.viewport;
    view.depth = v.depth;
    view.clearColor = v.backgroundColor;
    view.depthOfField = LensBlur(v.depthOfField, v.pixelRect.height);
    return view;
}

DrawQuad SpriteQuad(engine::SpriteDraw& s) {
    DrawQuad q;
    q.texture = std::move(s.texture);
    q.corners = s.corners;
    // A flip starts at the far edge and runs backwards: with flipX alone this is {1, 0, -1, 1}, so
    // u goes from 1 down to 0 while v is unchanged.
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

// The half-size axes are turned by the camera's rotation, so the square lies parallel to that
// camera's image plane. The result therefore holds for one view only.
DrawQuad ParticleQuad(const engine::ParticleDraw& p, const CameraView& camera) {
    float h = p.size * 0.5f;
    DrawQuad q = DrawQuad::Billboard(p.position, camera.rotation * Vector3{h, 0, 0}, camera.rotation * Vector3{0, h, 0});
    q.texture = p.texture.empty() ? std::string(kSoftDotTexture) : p.texture;
    q.color = p.color;
    return q;
}

std::optional<DrawTransition> Transition(const engine::RenderList& model) {
    std::optional<DrawTransition> out;
    for (const engine::ScreenEffectDraw& fx : model.screenEffects) {
        // The strict comparison lets the first of equals win: with progress 0.3, 0.8 and 0.8 the
        // second effect is kept. With no effects the result stays empty.
        if (out && !(fx.progress > out->progress)) continue;
        DrawTransition t;
        t.progress = fx.progress;
        if (fx.material && fx.material->HasColor("_Color")) t.color = fx.material->GetColor("_Color");
        out = t;
    }
    return out;
}

}  // namespace

void WorldDraw::AddMeshes(const engine::RenderList& model, DrawView& view) {
    for (const engine::MeshDraw& m : model.meshes) {
        if (m.mesh != "quad") {
            // insert reports true only for a name not yet in the set, and the set outlives the
            // frame, so a mesh drawn every frame does not flood the log.
            if (unknownMeshes_.insert(m.mesh).second)
                engine::Log("render: the mesh \"" + m.mesh + "\" is not one the window draws; only \"quad\" is");
            continue;
        }
        DrawQuad q;
        // Corners of a unit square centred on the mesh's origin, in the order lower left, lower
        // right, upper right, upper left, taken to world space by the object's matrix.
        q.corners = {m.localToWorld.MultiplyPoint({-0.5f, -0.5f, 0}), m.localToWorld.MultiplyPoint({0.5f, -0.5f, 0}),
                     m.localToWorld.MultiplyPoint({0.5f, 0.5f, 0}), m.localToWorld.MultiplyPoint({-0.5f, 0.5f, 0})};
        if (m.material && m.material->HasColor("_Color")) q.color = m.material->GetColor("_Color");
        q.sortingOrder = m.sortingOrder;
        view.quads.push_back(q);
    }
}

void WorldDraw::Add(engine::RenderList& model, DrawList& out) {
    // The sprites are the same for every view: translate them once, and hand them to the last view.
    std::vector<DrawQuad>& sprites = sprites_;
    // clear keeps the vector's capacity, so later frames can refill it without allocating again.
    sprites.clear();
    for (engine::SpriteDraw& s : model.sprites) sprites.push_back(SpriteQuad(s));
    for (const engine::ViewDraw& v : model.views) {
        DrawView& view = out.AddView(MakeView(v));
        // An upper bound, as meshes other than "quad" add nothing; it spares the vector from
        // growing while it is filled.
        view.quads.reserve(model.skies.size() + sprites.size() + model.meshes.size() + model.particles.size());
        for (const engine::SkyDraw& s : model.skies) view.quads.push_back(SkyQuad(s));
        AddMeshes(model, view);
        // Compares addresses, which works because v is a reference into model.views. With two
        // views the first copies the sprites and the second moves them; moving any earlier would
        // leave later views with emptied quads.
        if (&v == &model.views.back())
            view.quads.insert(view.quads.end(), std::make_move_iterator(sprites.begin()), std::make_move_iterator(sprites.end()));
        else
            view.quads.insert(view.quads.end(), sprites.begin(), sprites.end());
        for (const engine::ParticleDraw& p : model.particles) view.quads.push_back(ParticleQuad(p, view.camera));
    }
    // Assigned on every call, so a frame without effects also clears any transition left in the
    // list.
    out.transition = Transition(model);
}

}  // namespace frontend

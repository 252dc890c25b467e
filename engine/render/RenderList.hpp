// A snapshot of what the screen shows, in engine terms only, so the front end can draw a frame without
// knowing any game type and tests can check what is shown where. Build it after a frame has run.
//
// - views: every active, enabled camera with a non-empty viewport, in drawing order (camera depth,
//   then scene order), each with its placement, lens, pixel rectangle and the depth of field it is
//   drawn with: the live camera rig's profile for the main camera when that rig has one, else the
//   scene's post-processing volume's profile (mode off when there is neither).
// - sprites, skies, meshes and particles: in world space, shared by every view. Only renderers that are
//   active and enabled, with a sprite or material, are listed; fully transparent sprites are left out.
//   Sprites are ordered by sorting order, then scene order.
// - screenEffects: the active full-screen effects with their material and "_Progress".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Runtime;

struct ViewDraw {
    EntityRef camera;
    bool isMain = false;
    Rect pixelRect;
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60, nearClipPlane = 0.3f, farClipPlane = 1000;
    Color backgroundColor;
    DepthOfField depthOfField;
};

struct SpriteDraw {
    EntityRef entity;
    std::string texture;  // the PNG to draw
    std::array<Vector3, 4> corners;  // bottom left, bottom right, top right, top left
    Color color;
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
};

struct SkyDraw {
    EntityRef entity;
    std::array<Vector3, 4> corners;
    Color top, under;
};

struct MeshDraw {
    EntityRef entity;
    std::string mesh;
    Matrix4x4 localToWorld;
    std::shared_ptr<Material> material;
    int sortingOrder = 0;
};

struct ParticleDraw {
    EntityRef emitter;
    std::string texture;  // empty: a soft dot
    Vector3 position;
    float size = 0;
    Color color;
};

struct ScreenEffectDraw {
    EntityRef entity;
    std::shared_ptr<Material> material;
    float progress = 0;
};

struct RenderList {
    std::vector<ViewDraw> views;
    std::vector<SpriteDraw> sprites;
    std::vector<SkyDraw> skies;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<ScreenEffectDraw> screenEffects;

    const ViewDraw* mainView() const;
    // The first sprite drawn for the entity; null when it shows none.
    const SpriteDraw* FindSprite(const Entity& entity) const;
};

RenderList BuildRenderList(Runtime& runtime);

}  // namespace engine

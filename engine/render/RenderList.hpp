// A snapshot of what the screen shows, in engine terms only, so the front end can draw a frame from it
// alone, without knowing any game type or asking any component, and tests can check what is shown
// where. Build it after a frame has run; it refers to entities by handle only.
//
// - views: every active, enabled camera with a non-empty viewport, in drawing order (camera depth,
//   then scene order), each with its placement, lens, depth, viewport (normalised and clipped to the
//   screen) and pixel rectangle, and the depth of field it is drawn with: the live camera rig's profile
//   for the main camera when that rig has one, else the scene's post-processing volume's profile (mode
//   off when there is neither).
// - sprites, skies, meshes and particles: in world space, shared by every view. Only renderers that are
//   active and enabled, with a sprite or material, are listed; fully transparent sprites are left out.
//   Sprites are ordered by sorting order, then scene order. A sprite shows the frame of the first
//   Animator on its entity when that animator is active and shows one (Animator::currentSprite), at
//   that frame's size; a frame that cannot be loaded leaves the scene's picture (the log says so once).
// - screenEffects: the active full-screen effects with their material and "_Progress".
// - ui: every UI graphic (image or text) that is shown and not fully transparent, bottom first, as the
//   UI layer sorts them (UiSystem): the UI layer lies above this one and hands over how its graphics
//   join the list (SetUiRenderListPart, which its services install).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Animator;
class Camera;
class Component;
class PostProcessVolume;
class Runtime;
class Sprite;

struct ViewDraw {
    EntityRef camera;
    bool isMain = false;
    float depth = 0;       // the camera's: views are listed by it
    Rect viewport;         // normalised, clipped to the screen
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

// One UI graphic as it reaches the screen. Colours are the graphic's own; `groupAlpha` is what its
// canvas groups multiply them by.
struct UiGraphicDraw {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    EntityRef entity;   // the graphic's
    EntityRef canvas;   // the canvas that sorts it
    Color color;
    float groupAlpha = 1;
    Rect screenRect;    // screen pixels, bottom left origin
    // Images: the four corners on the screen (bottom left, bottom right, top right, top left) and the
    // picture (empty: a plain rectangle).
    std::array<Vector3, 4> corners;
    std::string texture;
    // Texts: the label, its alignment (upper left to lower right, 0..8), font size, and the height of
    // its rectangle in canvas units (font sizes are in those units).
    std::string text;
    bool richText = true;
    int alignment = 0;
    int fontSize = 0;
    float rectHeight = 0;
};

struct RenderList {
    std::vector<ViewDraw> views;
    std::vector<SpriteDraw> sprites;
    std::vector<SkyDraw> skies;
    std::vector<MeshDraw> meshes;
    std::vector<ParticleDraw> particles;
    std::vector<ScreenEffectDraw> screenEffects;
    std::vector<UiGraphicDraw> ui;

    void Clear();
    const ViewDraw* mainView() const;
    // The first sprite drawn for the entity; null when it shows none.
    const SpriteDraw* FindSprite(const Entity& entity) const;
};

// Builds render lists frame after frame, keeping what it has loaded (animation frames) and, while the
// scene's structure stays the same (Scene::structureVersion: activity, enabled flags, components), the
// cameras, the volume and the renderers it found, so that a frame visits those and no other entity.
class RenderListBuilder {
public:
    void Build(Runtime& runtime, RenderList& out);

private:
    enum class Kind { None, Sprite, Sky, Mesh, Particles, ScreenEffect };
    struct KeptRenderer {
        Entity* entity;
        Component* component;
        const Animator* animator;  // the entity's first
        Kind kind;
    };
    struct KeptScene {
        std::uint64_t version = 0;
        std::vector<Camera*> cameras;  // enabled, on active entities, in scene order
        const PostProcessVolume* volume = nullptr;  // the first enabled one on an active entity
        std::vector<KeptRenderer> renderers;        // enabled, on active entities, in scene order
    };
    const KeptScene& Kept(Runtime& runtime);
    // The animator's frame by sprite name, loaded once (a name that loads nothing is kept as null).
    const Sprite* Frame(Runtime& runtime, const std::string& name);
    void AddRenderer(RenderList& out, Runtime& runtime, const KeptRenderer& renderer);
    void AddSprite(RenderList& out, Runtime& runtime, const KeptRenderer& renderer);
    void SortSprites(std::vector<SpriteDraw>& sprites);

    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> frames_;
    KeptScene kept_;
    std::vector<Camera*> cameras_;
    std::vector<std::uint32_t> spriteOrder_;  // kept between frames, so that sorting allocates nothing
    std::vector<SpriteDraw> sortedSprites_;
};

RenderList BuildRenderList(Runtime& runtime);

// How the UI layer adds its graphics to a list (one for the process; the UI's services set it).
using RenderListPart = void (*)(Runtime& runtime, RenderList& out);
void SetUiRenderListPart(RenderListPart part);

}  // namespace engine

// A canvas: the root of a UI tree and how it reaches the screen.
//   ScreenSpaceOverlay  drawn over the screen: the canvas covers the whole screen; UI world space is
//                       screen pixels (bottom left origin), so an element's position is its screen point.
//   ScreenSpaceCamera   drawn by a camera: the canvas fills `worldCamera`'s view at `planeDistance` in
//                       front of it (without a camera it behaves as an overlay).
//   WorldSpace          placed in the world by its own transform, its size from its RectTransform.
// Screen canvases are laid out in a reference resolution, 1080 x 1920 in portrait and 1920 x 1080 when
// the app is in landscape, scaled to the screen: the scale blends matching the width (0) and the height
// (1) by `matchWidthOrHeight`, and the canvas's size in reference pixels is whatever then covers the
// screen exactly. A root screen canvas owns its own transform (position, rotation, scale) and size.
//
// Order on screen: overlay canvases above camera and world ones; within each, higher `sortingOrder`
// above; ties keep scene order (later above), camera and world ones nearer the camera above. A canvas
// under another canvas is part of it unless `overrideSorting` gives it its own place in that order.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/reflect/FieldTraits.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Camera;
class TypeRegistry;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<RenderMode> {
    static constexpr std::array<std::pair<RenderMode, const char*>, 3> kNames{{
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {RenderMode::WorldSpace, "WorldSpace"},
    }};
};

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    float matchWidthOrHeight = 0.0f;

    static void Register(TypeRegistry& registry);
    // Makes the canvas known to the runtime's UI, which keeps its drawing order without walking the scene.
    void Awake() override;

    void SetSortingOrder(int order) { sortingOrder = order; }

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas that decides this one's place in the drawing order: itself when it is a root or
    // overrides sorting, else the one above it that does.
    Canvas* sortingCanvas();
    // The render mode in effect: a camera canvas without an active camera behaves as an overlay.
    RenderMode effectiveRenderMode() const;
    // The camera through which screen points map to this canvas: null for overlays; the world camera,
    // else the main camera, for world canvases.
    const Camera* eventCamera() const;

    // Reference resolution for the app's current orientation.
    Vector2 referenceResolution() const;
    float scaleFactor() const;
    // Places a root screen canvas over its screen area and returns its size in reference pixels; world
    // canvases and nested ones are left alone (false).
    bool UpdateRootLayout(Vector2& size) const;

    // Whether the canvas can be seen and hit: its entity active and the component enabled.
    bool isLive() const { return isActiveAndEnabled(); }

private:
    // Where a root screen canvas last placed its own transform, and from what.
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 localScale;
        std::uint64_t parentStamp = 0;  // the parent transform's Transform::worldStamp then
        std::uint64_t ownStamp = 0;     // its own, right after
        bool valid = false;
        bool SameTargets(const Placement& o) const {
            return position == o.position && rotation == o.rotation && localScale == o.localScale &&
                   parentStamp == o.parentStamp;
        }
    };
    bool WorkOutRootLayout(Vector2& size) const;

    mutable std::uint64_t layoutPass_ = 0;  // the UiLayoutPass (RectTransform.hpp) the values below are from
    mutable bool passPlaced_ = false;
    mutable Vector2 passSize_;
    mutable Placement placed_;
};

// Whether an active entity lies under at least one canvas and every canvas on its way up is enabled.
bool IsUnderLiveCanvas(const Entity& entity);

}  // namespace engine

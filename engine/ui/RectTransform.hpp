// The rectangle of a UI element inside its parent's rectangle: anchors (a part of the parent, 0..1),
// a pivot (a point of the element, 0..1), an anchored position and a size delta, in canvas reference
// pixels (1080 x 1920 in portrait).
//
// How it relates to the entity's Transform: the Transform's local position IS where the element sits,
// in the parent's pixels measured from the parent's pivot. The anchored position is that local position
// seen from the anchor reference point (the point of the parent's anchor area at the element's pivot):
//
//     localPosition.xy = anchorReference + anchoredPosition
//
// So a punch or shake of the local position moves the element in pixels and the anchored position moves
// with it. When the anchor reference moves (the parent is resized, say the screen turns to landscape, or
// the anchors or pivot change), the element follows at the next layout query, keeping its anchored
// position. After a change of parent, the local position is kept and the anchored position re-derived.
// The scene's "anchoredPosition" places the element when its rectangle is first used (woken or
// measured); the x and y of the scene transform's position are then replaced, z is kept.
//
// Every query works its answer out from the parents up to the canvas, since code may change any field at
// any time. Where many queries meet a UI that nothing changes meanwhile (building the draw list, a
// raycast), a UiLayoutPass keeps each element's size and placement once worked out, with the same
// arithmetic, so the answers are the same ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Camera;
class Canvas;
class TypeRegistry;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    static void Register(TypeRegistry& registry);
    void Awake() override;

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // The size in reference pixels: sizeDelta plus the stretch of the anchors over the parent.
    Vector2 size() const;
    void SetSizeWithCurrentAnchors(Vector2 size);
    // The rectangle in the element's own space, relative to its pivot.
    Rect rect() const;
    // Corners in world space: bottom left, top left, top right, bottom right. For a canvas drawn over the
    // screen, world space is screen pixels.
    void GetWorldCorners(Vector3 out[4]) const;
    // The world corners (in GetWorldCorners' order) where `camera` shows them on the screen (null: the
    // canvas is drawn over the screen), and the rectangle that bounds such points.
    void GetScreenCorners(const Camera* camera, Vector2 out[4]) const;
    static Rect BoundsOf(const Vector2 points[4]);
    // The rectangle the element covers on the screen, in pixels (bottom left origin), through its
    // canvas's event camera.
    Rect ScreenRect() const;
    // The canvas the element is drawn by (the nearest one above it, or on it).
    Canvas* canvas() const;

    // Brings the local position in line with a moved anchor reference (see above). Every query calls it.
    void SyncLayout() const;

private:
    // What the layout asks of the tree around the element, found again only when the scene's structure
    // (components, parents: Scene::structureVersion) has changed since it was last asked.
    struct Neighbours {
        std::uint64_t version = 0;
        const Canvas* rootCanvasOnSelf = nullptr;   // a root canvas on the element's own entity
        const RectTransform* parentRect = nullptr;  // the parent's rectangle, or else
        const Canvas* parentRootCanvas = nullptr;   // a root canvas on the parent
    };
    const Neighbours& Around() const;
    bool ParentRect(Rect& out) const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    Vector2 WorkOutSize() const;
    void WorkOutLayout() const;

    mutable Vector2 anchoredPosition_;  // scene value; kept equal to the live value at each layout query
    mutable bool placed_ = false;
    mutable Vector2 appliedReference_;
    mutable EntityRef layoutParent_;
    mutable std::uint64_t sizePass_ = 0, layoutPass_ = 0;  // the UiLayoutPass that the kept values are from
    mutable Vector2 passSize_;
    mutable Neighbours neighbours_;
};

// While one lives on this thread, nothing may change the UI: sizes and placements are worked out once
// each. One made inside another joins it.
class UiLayoutPass {
public:
    UiLayoutPass();
    ~UiLayoutPass();
    UiLayoutPass(const UiLayoutPass&) = delete;
    UiLayoutPass& operator=(const UiLayoutPass&) = delete;

    // The pass now under way, 0 for none.
    static std::uint64_t Current();

private:
    bool outermost_;
};

namespace detail {
// The rectangle of an entity for its children: its RectTransform's, or a root canvas's. False for an
// entity that has neither.
bool ParentRectOf(const Entity& entity, Rect& out);
}  // namespace detail

}  // namespace engine

// The UI's shared state in a runtime: the focused (selected) element, the order in which canvases and
// their graphics reach the screen, and what a screen point hits.
//
// Focus contract (SetSelected): selecting the entity that already has the focus does nothing. Otherwise
// the old entity's SelectHandlers get OnDeselect (the old one is still current while they run), the
// focus moves, and the new entity's SelectHandlers get OnSelect. A SetSelected made inside those
// callbacks is not lost: it runs, in the same rules, right after the current change completes (the last
// one asked wins). Null clears the focus. A destroyed entity's focus reads as none.
//
// Hits: the topmost graphic under the point, over the live canvases in drawing order (see Canvas), that
// is a raycast target, shown, and whose canvas groups all block raycasts. Interactable or not does not
// matter for hits: a greyed-out button still shields what lies below it.
//
// A touch is cast once: TouchHit works the hit of a point out at its first question in a frame and
// gives the same answer to every later one in that frame, so the event system's press and the
// pointer-over-UI test of the input layer (the tap dispatch's "there is a hit") agree even when the
// press changed the UI.
//
// The canvases and their graphics in drawing order are kept while the scene's structure stays the same
// (Scene::structureVersion: activity, enabled flags, components, the tree), so that neither drawing nor
// a raycast walks the scene; what may change without it (sorting orders, colours, raycast targets) is
// read when asked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace engine {

class Canvas;
class Graphic;

// One graphic as the front end draws it: where on the screen, in which colour (alpha already combined
// with its canvas groups).
struct UiDrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the canvas that sorts it
    Rect screenRect;
    Color color;
};

namespace detail {
// The canvas groups on one entity, and the link of the next entity above with groups (-1: none). They
// are kept with the scene's structure; their fields and enabled flags are read when asked.
struct GroupLink {
    std::vector<const CanvasGroup*> groups;
    int up = -1;
};
}  // namespace detail

class UiSystem : public System {
public:
    static constexpr const char* kName = "UiSystem";
    explicit UiSystem(Runtime& runtime);

    Entity* currentSelected() const { return selected_.get(); }
    void SetSelected(Entity* entity);

    // Every shown graphic, bottom first.
    std::vector<UiDrawItem> DrawList() const;
    // The same graphics with the canvas that sorts each and what their canvas groups allow
    // (CombinedGroupState), before any rectangle or colour is worked out.
    void VisitShown(const std::function<void(Graphic& graphic, Canvas& canvas, const GroupState& groups)>& visit) const;
    Graphic* RaycastTopmost(Vector2 screenPoint) const;
    bool IsPointerOverUI(Vector2 screenPoint) const { return RaycastTopmost(screenPoint) != nullptr; }
    // RaycastTopmost, once a frame for each point (see above).
    Graphic* TouchHit(Vector2 screenPoint);
    // Canvases make themselves known when they wake (Canvas::Awake); the kept order is made from these.
    void NoteCanvas(Canvas& canvas);
    // How many raycasts have run over the graphics since the runtime began (benchmarks count them a tap).
    std::uint64_t raycastsRun() const { return raycastsRun_; }

private:
    // Sorting canvases in scene order, each with its shown graphics in drawing order.
    struct KeptCanvas {
        Canvas* canvas;
        std::vector<Graphic*> graphics;
        std::vector<int> groupLinks;  // beside each graphic, its first link in KeptTree::groupLinks (-1: none)
    };
    struct KeptTree {
        std::uint64_t version = 0;
        std::vector<std::pair<const Canvas*, bool>> overrides;  // every live canvas's overrideSorting
        std::vector<KeptCanvas> canvases;
        std::vector<detail::GroupLink> groupLinks;
    };
    struct TouchCast {
        std::int64_t frame = -1;
        Vector2 point;
        Ref<Graphic> hit;
    };
    void ChangeSelection(EntityRef next);
    const KeptTree& Tree() const;
    void Know(Canvas& canvas) const;
    std::vector<const KeptCanvas*> KeptInDrawOrder() const;
    GroupState GroupsAt(int link) const;

    Runtime* runtime_;
    EntityRef selected_;
    bool changing_ = false;
    std::optional<EntityRef> queued_;
    mutable std::uint64_t raycastsRun_ = 0;
    mutable KeptTree tree_;
    mutable std::vector<Ref<Canvas>> canvases_;  // every canvas woken, in no order; destroyed ones read empty
    mutable bool seeded_;  // canvases woken before this system (if its scene was not empty) were looked for
    TouchCast touch_;
};

}  // namespace engine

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
// matter for hits: a greyed-out button still shields what lies below it. The pointer-over-UI test of the
// input layer is "there is a hit".
#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

class Canvas;
class Graphic;

// One graphic as the front end draws it: where on the screen, in which colour (alpha already combined
// with its canvas groups).
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas that sorts it
    Rect screenRect;
    Color color;
};

class UiSystem : public System {
public:
    static constexpr const char* kName = "UiSystem";
    explicit UiSystem(Runtime& runtime) : runtime_(&runtime) {}

    Entity* currentSelected() const { return selected_.get(); }
    void SetSelected(Entity* entity);

    // Live sorting canvases, bottom first.
    std::vector<Canvas*> CanvasesInDrawOrder() const;
    // Every shown graphic, bottom first.
    std::vector<UiDrawItem> DrawList() const;
    Graphic* RaycastTopmost(Vector2 screenPoint) const;
    bool IsPointerOverUI(Vector2 screenPoint) const { return RaycastTopmost(screenPoint) != nullptr; }

private:
    void ChangeSelection(EntityRef next);

    Runtime* runtime_;
    EntityRef selected_;
    bool changing_ = false;
    std::optional<EntityRef> queued_;
};

}  // namespace engine

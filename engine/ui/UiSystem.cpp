#include "engine/ui/UiSystem.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScreenSpace.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

namespace {

void Deliver(Entity& entity, bool select) {
    std::vector<Component*> handlers;
    for (const auto& c : entity.components())
        if (c->isActiveAndEnabled() && dynamic_cast<SelectHandler*>(c.get())) handlers.push_back(c.get());
    for (Component* c : handlers) {
        auto* h = dynamic_cast<SelectHandler*>(c);
        if (select) h->OnSelect();
        else h->OnDeselect();
    }
}

}  // namespace

void UiSystem::SetSelected(Entity* entity) {
    EntityRef next(entity);
    if (changing_) {
        queued_ = next;
        return;
    }
    ChangeSelection(next);
    while (queued_) {
        EntityRef q = *queued_;
        queued_.reset();
        ChangeSelection(q);
    }
}

void UiSystem::ChangeSelection(EntityRef next) {
    if (next.get() == selected_.get()) return;
    changing_ = true;
    if (Entity* old = selected_.get()) Deliver(*old, false);
    selected_ = next;
    if (Entity* e = next.get()) Deliver(*e, true);
    changing_ = false;
}

namespace {

float DistanceToCamera(Canvas& c) {
    const Camera* cam = c.eventCamera();
    if (!cam) return 0;
    return Distance(cam->transform().position(), c.transform().position());
}

// Depth-first, parents before children: later entries draw above earlier ones. A raycast needs only the
// graphics that can take it, and neither their rectangles nor their colours until it tests them, which
// keeps a tap from laying out every graphic on the screen.
void CollectGraphics(Entity& e, Canvas* sorting, bool isSortingRoot, std::vector<UiDrawItem>& out, bool forRaycast) {
    if (!e.activeInHierarchy()) return;
    for (const auto& comp : e.components()) {
        const auto* c = dynamic_cast<const Canvas*>(comp.get());
        if (!c) continue;
        if (!c->enabled()) return;
        // A nested canvas that sorts on its own is drawn in its own place.
        if (!isSortingRoot && c->overrideSorting) return;
    }
    for (const auto& comp : e.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->enabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        if (forRaycast) {
            if (g->raycastTarget) out.push_back({g, sorting, {}, {}});
            continue;
        }
        Color color = g->color;
        color.a = g->EffectiveAlpha();
        out.push_back({g, sorting, rt->ScreenRect(), color});
    }
    for (Entity* child : e.children()) CollectGraphics(*child, sorting, false, out, forRaycast);
}

}  // namespace

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> canvases;
    for (Entity* e : runtime_->scene().AllEntities()) {
        if (!e->activeInHierarchy()) continue;
        for (const auto& comp : e->components())
            if (auto* c = dynamic_cast<Canvas*>(comp.get()); c && c->enabled() && c->sortingCanvas() == c && IsUnderLiveCanvas(*e))
                canvases.push_back(c);
    }
    auto overlay = [](Canvas* c) { return c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay; };
    std::stable_sort(canvases.begin(), canvases.end(), [&](Canvas* a, Canvas* b) {
        bool oa = overlay(a), ob = overlay(b);
        if (oa != ob) return !oa;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        if (!oa) return DistanceToCamera(*a) > DistanceToCamera(*b);
        return false;
    });
    return canvases;
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    std::vector<UiDrawItem> items;
    for (Canvas* c : CanvasesInDrawOrder()) CollectGraphics(c->entity(), c, true, items, false);
    return items;
}

Graphic* UiSystem::RaycastTopmost(Vector2 screenPoint) const {
    ++raycastsRun_;
    std::vector<UiDrawItem> items;
    for (Canvas* c : CanvasesInDrawOrder()) CollectGraphics(c->entity(), c, true, items, true);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic& g = *it->graphic;
        if (!g.raycastTarget || !CombinedGroupState(g.entity()).blocksRaycasts) continue;
        const Camera* cam = it->canvas->eventCamera();
        if (cam && !cam->PixelRect().Contains(screenPoint)) continue;
        if (RectangleContainsScreenPoint(*g.rectTransform(), screenPoint, cam)) return &g;
    }
    return nullptr;
}

}  // namespace engine

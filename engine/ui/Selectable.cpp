/*
 * Decides whether an element can be used and which one the focus moves to next. The focus itself
 * is read from UiSystem, and interactability is worked out on each call from the element and its
 * canvas groups. FindSelectable follows explicit links if that mode is set; otherwise it scores
 * the reachable elements of the scene by where their centres lie on the screen.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void Selectable::Register(TypeRegistry& registry) {
    registry.Add<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("navigation", &Selectable::navigation)
        .Field("selectOnUp", &Selectable::selectOnUp)
        .Field("selectOnDown", &Selectable::selectOnDown)
        .Field("selectOnLeft", &Selectable::selectOnLeft)
        .Field("selectOnRight", &Selectable::selectOnRight)
        .Op("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsSelected() const {
    const UiSystem* ui = runtime().findSystem<UiSystem>();
    // Without a UiSystem nothing counts as selected.
    return ui != nullptr && ui->currentSelected() == &entity();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CombinedGroupState(entity()).interactable;
}

namespace {

bool Reachable(const Selectable& s) {
    return s.navigation != NavigationMode::None && s.IsInteractable() && IsUnderLiveCanvas(s.entity()) &&
           s.entity().GetComponent<RectTransform>() != nullptr;
}

Vector2 CentreOf(const RectTransform& rt) {
    Rect r = rt.ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    if (navigation == NavigationMode::None) return nullptr;
    if (navigation == NavigationMode::Explicit) {
        const EntityRef& target = direction == MoveDirection::Up     ? selectOnUp
                                  : direction == MoveDirection::Down ? selectOnDown
                                  : direction == MoveDirection::Left ? selectOnLeft
                                                                     : selectOnRight;
        Selectable* s = target ? target->GetComponent<Selectable>() : nullptr;
        // An explicit link that is empty or leads to a non-interactable element ends the move
        // here, with no fallback to the search by position.
        return s && s->IsInteractable() ? s : nullptr;
    }
    const auto* own = entity().GetComponent<RectTransform>();
    if (!own) return nullptr;
    // Nothing changes the UI while the candidates are measured: each rectangle is worked out once.
    UiLayoutPass pass;
    Vector2 from = CentreOf(*own);
    Vector2 dir = direction == MoveDirection::Up     ? Vector2{0, 1}
                  : direction == MoveDirection::Down ? Vector2{0, -1}
                  : direction == MoveDirection::Left ? Vector2{-1, 0}
                                                     : Vector2{1, 0};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Entity* e : runtime().scene().AllEntities()) {
        if (!e->activeInHierarchy()) continue;
        for (const auto& component : e->components()) {
            Selectable* s = ComponentAs<Selectable>(*component);
            // Reachable also guarantees the RectTransform that the next line dereferences.
            if (s == nullptr || s == this || !Reachable(*s)) continue;
            Vector2 offset = CentreOf(*e->GetComponent<RectTransform>()) - from;
            float along = offset.x * dir.x + offset.y * dir.y;
            // Keeps to elements ahead in the direction; one with the same centre has along 0 and
            // is left out too, so the division below does not meet a zero distance.
            if (along <= 0) continue;
            // Favours near and straight ahead: moving up, an offset of (0, 100) scores 0.01, (100,
            // 100) scores 0.005 and (0, 300) about 0.0033, so a near diagonal beats a far straight
            // one.
            float score = along / (offset.x * offset.x + offset.y * offset.y);
            // On a tie the element met first stays.
            if (score > bestScore) {
                bestScore = score;
                best = s;
            }
        }
    }
    return best;
}

}  // namespace engine

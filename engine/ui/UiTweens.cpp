/*
 * Binds the generic tweens to UI components by handing each one an owning entity, the component as
 * its key, and a getter and setter for the animated property. The values are written through the
 * components' own setters.
 */
#include "engine/ui/UiTweens.hpp"

#include <utility>

#include "engine/scene/Entity.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

Tween TweenAlpha(Graphic& graphic, float end, float duration) {
    // The lambdas copy this raw pointer, so they rely on the tween ending with the graphic's
    // entity.
    Graphic* g = &graphic;
    return TweenFloat(graphic.entity(), g, [g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); }, end,
                      duration);
}

Tween TweenAlpha(CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    return TweenFloat(group.entity(), g, [g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); }, end,
                      duration);
}

Tween TweenAnchoredPosition(RectTransform& rect, Vector2 end, float duration) {
    RectTransform* r = &rect;
    return TweenVector2(rect.entity(), r, [r] { return r->anchoredPosition(); },
                        [r](Vector2 p) { r->SetAnchoredPosition(p); }, end, duration);
}

Tween TweenText(Text& label, std::string end, float duration, TextTweenSettings settings) {
    Text* t = &label;
    // Calls the overload that takes an entity. The getter yields a copy of the string, as a lambda
    // without a stated return type drops the reference.
    return TweenText(label.entity(), t, [t] { return t->GetText(); }, [t](const std::string& s) { t->SetText(s); },
                     std::move(end), duration, settings);
}

}  // namespace engine

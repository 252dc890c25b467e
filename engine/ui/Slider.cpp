/*
 * Keeps a number inside a range and mirrors it in the anchors of a fill and a handle. Value
 * changes after waking go through Set, which clamps, stores, redraws and then optionally notifies;
 * pointer input reaches it as a fraction of the rectangle by way of SetNormalizedValue. ShowValue
 * runs the other way, from value to fraction to anchors, so both paths must treat reversed
 * directions alike.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScreenSpace.hpp"

namespace engine {

void Slider::Register(TypeRegistry& registry) {
    registry.Add<Slider>("Slider")
        .Base("Selectable")
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue)
        .Op("SetMinValue", &Slider::SetMinValue)
        .Op("SetMaxValue", &Slider::SetMaxValue);
}

void Slider::Awake() {
    // Assigned directly instead of through Set, which would return early on an unchanged value and
    // leave the anchors as the scene had them.
    value_ = Clamped(value_);
    ShowValue();
}

float Slider::Clamped(float v) const {
    // The bounds may be given in either order, but std::clamp requires the lower one first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // NaN compares false with both bounds and would slip through the clamp; since it never equals
    // itself, Set would then take every call as a change.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamped(v);
    // Compared after clamping, so SetValue(5) on a slider already at its maximum of 1 raises no
    // event.
    if (next == value_) return;
    value_ = next;
    ShowValue();
    if (notify) onValueChanged.Invoke(Arg::Float(next));
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value stays put, yet its place in the range has moved: 5 in 0..10
    // sits at 0.5, and with a minimum of 4 at about 0.17.
    ShowValue();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    ShowValue();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // The sign is kept so that a range running downwards works: from 10 to 0, a value of 2 gives
    // -8/-10 = 0.8.
    float range = maxValue_ - minValue_;
    if (std::fabs(range) < 1e-12f) return 0.0f;
    return std::clamp((value_ - minValue_) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f)); }

namespace {

bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

}  // namespace

void Slider::ShowValue() {
    float t = normalizedValue();
    int axis = Horizontal(direction) ? 0 : 1;
    bool reversed = Reversed(direction);
    auto at = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    if (RectTransform* fill = fillRect.get()) {
        // A reversed fill grows from the far end: at t = 0.3 it spans 0.7 to 1, and the handle
        // sits at 0.7. Only the slider's own axis is written, so the anchors across it keep their
        // layout.
        at(fill->anchorMin) = reversed ? 1.0f - t : 0.0f;
        at(fill->anchorMax) = reversed ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        float p = reversed ? 1.0f - t : t;
        at(handle->anchorMin) = p;
        at(handle->anchorMax) = p;
    }
}

void Slider::SetFromScreenPoint(Vector2 screenPoint) {
    if (!IsInteractable()) return;
    const auto* rt = entity().GetComponent<RectTransform>();
    if (!rt) return;
    const Canvas* c = rt->canvas();
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(*rt, screenPoint, c ? c->eventCamera() : nullptr, local)) return;
    Rect r = rt->rect();
    float t = Horizontal(direction) ? (r.width > 0 ? (local.x - r.x) / r.width : 0.0f)
                                    : (r.height > 0 ? (local.y - r.y) / r.height : 0.0f);
    t = std::clamp(t, 0.0f, 1.0f);
    // The fraction is measured from the left or bottom edge, so reversed directions flip it: a
    // press a quarter of the way along a RightToLeft slider over 0..10 gives 0.75 and sets 7.5.
    SetNormalizedValue(Reversed(direction) ? 1.0f - t : t);
}

void Slider::OnPointerDown(Vector2 screenPoint) { SetFromScreenPoint(screenPoint); }
void Slider::OnDrag(Vector2 screenPoint) { SetFromScreenPoint(screenPoint); }

bool Slider::KeepsMove(MoveDirection d) const {
    bool horizontalMove = d == MoveDirection::Left || d == MoveDirection::Right;
    // Arrows along the slider's axis stay with it, and those across it are left for moving the
    // focus.
    return horizontalMove == Horizontal(direction);
}

}  // namespace engine

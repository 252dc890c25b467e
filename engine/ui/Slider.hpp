// A slider (also the game's gauges): a value kept within [minValue, maxValue] (rounded when
// `wholeNumbers`). Setting the value clamps it first; when the clamped value differs from the old one,
// onValueChanged runs with it: the scene-bound calls first, then the listeners added at run time.
// RemoveAllListeners on onValueChanged drops only the run-time listeners; the scene-bound calls stay.
// Changing the range re-clamps the value, notifying if it moves. The value from scene data is clamped
// silently when the slider wakes.
//
// Pointer: a press on the slider sets the value from where it lands along the slider's rectangle, and
// dragging goes on setting it while the pointer is held. `fillRect` and `handleRect`, when set, follow
// the value (the fill's anchors span up to it, the handle's anchors sit at it).
#pragma once

#include <array>
#include <utility>

#include "engine/scene/Event.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<std::pair<SliderDirection, const char*>, 4> kNames{{
        {SliderDirection::LeftToRight, "LeftToRight"}, {SliderDirection::RightToLeft, "RightToLeft"},
        {SliderDirection::BottomToTop, "BottomToTop"}, {SliderDirection::TopToBottom, "TopToBottom"}}};
};

class Slider : public Selectable {
public:
    Event onValueChanged;  // float
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    static void Register(TypeRegistry& registry);
    void Awake() override;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // The value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(Vector2 screenPoint) override;
    void OnDrag(Vector2 screenPoint) override;
    bool KeepsMove(MoveDirection direction) const override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void ShowValue();
    void SetFromScreenPoint(Vector2 screenPoint);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine

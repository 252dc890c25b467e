// Tweens of the UI model: the alpha of an image's or a text's colour, the alpha of a canvas group, a
// rectangle's anchored position (an absolute target, no pixel snapping) and a label's typed-out text.
// Each is keyed by its component, so KillTweensOf(runtime, &component) finds it, and dies with the
// component's entity. The timing rules are those of engine/tween/Tween.hpp.
#pragma once

#include <string>

#include "engine/scene/Math.hpp"
#include "engine/tween/TextTween.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Text;

Tween TweenAlpha(Graphic& graphic, float end, float duration);
Tween TweenAlpha(CanvasGroup& group, float end, float duration);
Tween TweenAnchoredPosition(RectTransform& rect, Vector2 end, float duration);
// From the label's text at the first step to `end` (see TextTween.hpp for what shows on the way).
Tween TweenText(Text& label, std::string end, float duration, TextTweenSettings settings = {});

}  // namespace engine

// Moves and fades that the campfire activities share: walking the avatar to a marker, the float's and
// the nut's jumps, canvas-group and image fades, and null-safe animator parameters. A missing target
// gives an empty tween, which a sequence skips, so a scene that leaves a reference out loses only that
// piece of the show.
#pragma once

#include <string_view>

#include "engine/anim/Animator.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

// The marker's world position is taken now, when the move starts.
inline engine::Tween MoveToMarker(const engine::EntityRef& mover, const engine::EntityRef& marker, float seconds) {
    if (!mover || !marker) return {};
    return engine::TweenPosition(mover->transform(), marker->transform().position(), seconds);
}

inline engine::Tween JumpToMarker(const engine::EntityRef& jumper, const engine::EntityRef& marker, float power,
                                  float seconds) {
    if (!jumper || !marker) return {};
    return engine::TweenJump(jumper->transform(),
                             {.end = marker->transform().position(), .power = power, .jumps = 1, .duration = seconds});
}

inline engine::Tween FadeCanvasGroup(const engine::EntityRef& panel, float alpha, float seconds) {
    engine::CanvasGroup* group = panel ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
    return group ? engine::TweenAlpha(*group, alpha, seconds) : engine::Tween();
}

inline engine::Tween FadeImage(const engine::Ref<engine::Image>& image, float alpha, float seconds) {
    return image ? engine::TweenAlpha(*image, alpha, seconds) : engine::Tween();
}

inline void SetAnimBool(const engine::Ref<engine::Animator>& animator, std::string_view name, bool value) {
    if (animator) animator->SetBool(name, value);
}

inline void SetAnimFloat(const engine::Ref<engine::Animator>& animator, std::string_view name, float value) {
    if (animator) animator->SetFloat(name, value);
}

inline void PlayAnimState(const engine::Ref<engine::Animator>& animator, std::string_view state) {
    if (animator) animator->Play(state);
}

inline void SetActiveIf(const engine::EntityRef& entity, bool active) {
    if (entity) entity->SetActive(active);
}

inline engine::Ref<engine::Animator> AnimatorOf(const engine::EntityRef& entity) {
    return entity ? engine::Ref<engine::Animator>(entity->GetComponent<engine::Animator>()) : engine::Ref<engine::Animator>();
}

}  // namespace game

// What the exploration components share in talking to the story and reading trigger contacts: the
// flowchart may be left out of a scene, so every read of it falls back to false or 0 and every message
// to nowhere is dropped.
#pragma once

#include <string>
#include <string_view>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Flowchart.hpp"

namespace game {

inline bool StoryFlag(const engine::Ref<engine::Flowchart>& flowchart, std::string_view name) {
    return flowchart ? flowchart->GetBooleanVariable(name) : false;
}

inline void SendToStory(const engine::Ref<engine::Flowchart>& flowchart, const std::string& message) {
    if (flowchart) flowchart->SendMessage(message);
}

// The story holds the character still while it talks or while the status window is open.
struct StoryFreeze {
    bool talkingNow = false;
    bool pauzingNow = false;
    bool frozen() const { return talkingNow || pauzingNow; }
};

inline StoryFreeze ReadFreeze(const engine::Ref<engine::Flowchart>& flowchart) {
    return {StoryFlag(flowchart, "TalkingNow"), StoryFlag(flowchart, "PauzingNow")};
}

inline bool ContactTagged(const engine::Collider& other, std::string_view tag) { return other.entity().CompareTag(tag); }

inline engine::Ref<engine::Animator> AnimatorOf(const engine::EntityRef& entity) {
    return entity ? entity->GetComponent<engine::Animator>() : nullptr;
}

inline void SetAnimBool(const engine::Ref<engine::Animator>& animator, std::string_view name, bool value) {
    if (animator) animator->SetBool(name, value);
}

inline void SetAnimFloat(const engine::Ref<engine::Animator>& animator, std::string_view name, float value) {
    if (animator) animator->SetFloat(name, value);
}

inline void SetActiveIf(const engine::EntityRef& entity, bool active) {
    if (entity) entity->SetActive(active);
}

// Raw axes as the walk and the dance read them: x from "Horizontal", z from "Vertical", never smoothed.
engine::Vector3 RawMovement(engine::Runtime& runtime);

// "Any input at all": the squared length the walk and the dance count as standing still below.
inline bool IsMoving(engine::Vector3 movement) { return movement.SqrMagnitude() >= 1e-10f; }

}  // namespace game

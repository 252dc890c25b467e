// An inspectable object: while the character ("Player") stands in its trigger volume the prompt shows,
// and each fresh "Submit" while the story is idle (neither "TalkingNow" nor "PauzingNow") sends
// `message`. The prompt stays up, so the object can be inspected again once the story lets go. Contacts
// are ignored without a flowchart.
#pragma once

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Flowchart.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class CheckObj : public engine::Component {
public:
    engine::Ref<engine::Flowchart> flowchart;
    std::string message;
    engine::EntityRef uiH;
    engine::Ref<engine::Animator> animator;
    static bool talkingNow;
    static bool pauzingNow;
    bool uiHnow = false;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void ShowPrompt(engine::Collider& other, bool shown);
};

}  // namespace game

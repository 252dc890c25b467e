// An air gauge on its own, for scenes where the character does not walk: it drains a fixed 0.002 every
// frame out of the sun while the story is idle, refills in "Sun" volumes like the walk's gauge, and starts
// from its scene value (not from "LogHP").
//
// Every frame: show `air`; copy "TalkingNow" and "PauzingNow"; drain unless either is set or the
// character is in the sun; then, at or below 0, send `message` and log "電池切れ". That last step has no
// latch and no freeze: it repeats every frame for as long as the gauge stays empty.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/Slider.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerHP : public engine::Component {
public:
    static constexpr float kDrainPerFrame = 0.002f;

    static bool talkingNow;
    static bool pauzingNow;
    engine::Ref<engine::Flowchart> flowchart;
    std::string message;
    float air = 0;
    engine::Ref<engine::Slider> _slider;
    engine::EntityRef slider;
    float addair = 0;
    bool inSun = false;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game

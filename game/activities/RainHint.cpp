/*
 * Polls the plants and the sky controller each frame and swaps the label between the hint and the
 * line saved in Start.
 */
#include "game/activities/RainHint.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/ui/Text.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/sky/MatColorController.hpp"

namespace game {

void RainHint::Register(engine::TypeRegistry& registry) {
    registry.Add<RainHint>("RainHint")
        .Field("matColorController", &RainHint::matColorController)
        .Field("kinomi1", &RainHint::kinomi1)
        .Field("kinomi2", &RainHint::kinomi2)
        .Field("kinomi3", &RainHint::kinomi3)
        .Field("label", &RainHint::label)
        .Field("waitingText", &RainHint::waitingText);
}

void RainHint::Start() {
    if (label) usualText_ = label->GetText();
}

bool RainHint::PlantsWaitForRain() const {
    // An unset controller, like an unset plant below, means no hint rather than a guess.
    if (!matColorController || matColorController->kinomiFlag) return false;
    for (const engine::Ref<Kinomi>* plant : {&kinomi1, &kinomi2, &kinomi3}) {
        if (!*plant || (*plant)->growingNow || (*plant)->canGetKinomi) return false;
    }
    return true;
}

void RainHint::Update() {
    bool waiting = PlantsWaitForRain();
    // showing_ starts false, matching the scene's own text, so usualText_ is written back only
    // after the hint has replaced it.
    if (!label || waiting == showing_) return;
    showing_ = waiting;
    label->SetText(waiting ? waitingText : usualText_);
}

}  // namespace game

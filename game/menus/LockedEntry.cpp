// A padlocked entry's shake and its line of what opens it.
#include "game/menus/LockedEntry.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {
constexpr float kShakeSeconds = 0.4f;
}

void LockedEntry::Register(engine::TypeRegistry& registry) {
    registry.Add<LockedEntry>("LockedEntry")
        .Field("hint", &LockedEntry::hint)
        .Field("hintPlate", &LockedEntry::hintPlate)
        .Field("hintText", &LockedEntry::hintText)
        .Field("hintSeconds", &LockedEntry::hintSeconds)
        .Op("Refuse", &LockedEntry::Refuse);
}

void LockedEntry::Refuse() {
    double now = runtime().time().time;
    if (now >= shakeEnds_) {
        shakeEnds_ = now + kShakeSeconds;
        engine::TweenShakePosition(transform(), {.duration = kShakeSeconds, .strength = {14, 0, 0}, .vibrato = 20, .randomness = 0})
            .SetLink(entity());
    }
    if (hintText) hintText->SetText(hint);
    if (hintPlate) hintPlate->SetActive(true);
    hideAt_ = now + hintSeconds;
}

void LockedEntry::Update() {
    if (hideAt_ < 0 || runtime().time().time < hideAt_) return;
    hideAt_ = -1;
    // Another entry may have put its own line up since; only this entry's line goes.
    if (hintPlate && hintText && hintText->GetText() == hint) hintPlate->SetActive(false);
}

}  // namespace game

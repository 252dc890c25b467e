// The island's sprites dimmed at night.
#include "game/sky/NightShade.hpp"

#include <algorithm>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/sky/MatColorController.hpp"

namespace game {

void NightShade::Register(engine::TypeRegistry& registry) {
    registry.Add<NightShade>("NightShade")
        .Field("nightColor", &NightShade::nightColor)
        .Field("seconds", &NightShade::seconds)
        .Field("shade", &NightShade::shade_, {.sceneSettable = false});
}

void NightShade::Start() { shade_ = SkyColor::MatColorController::NightNow ? 1.0f : 0.0f; }

void NightShade::Update() {
    float target = SkyColor::MatColorController::NightNow ? 1.0f : 0.0f;
    // At 60 frames a second and 2 seconds a frame moves the shade by 1/120; zero or negative
    // seconds gives a step of 1, the whole range at once, and avoids the division.
    float step = seconds > 0 ? runtime().time().deltaTime / seconds : 1.0f;
    // min and max stop the shade exactly on the target, and a reversal mid-fade carries on from
    // the current value.
    shade_ = shade_ < target ? std::min(target, shade_ + step) : std::max(target, shade_ - step);
    // At shade 0.5 a nightColor.r of 0.42 gives 1 - 0.58 x 0.5 = 0.71.
    engine::Color tint{1 + (nightColor.r - 1) * shade_, 1 + (nightColor.g - 1) * shade_, 1 + (nightColor.b - 1) * shade_, 1};
    Apply(entity(), tint);
}

// Every frame over the whole island: the components are walked in place rather than listed.
void NightShade::Apply(engine::Entity& e, engine::Color tint) const {
    for (const auto& component : e.components()) {
        auto* sprite = engine::ComponentAs<engine::SpriteRenderer>(*component);
        if (!sprite) continue;
        engine::Color c = sprite->GetColor();
        // The tint replaces the old colour instead of multiplying it, so repeated frames don't
        // darken further.
        sprite->SetColor({tint.r, tint.g, tint.b, c.a});
    }
    for (engine::Entity* child : e.children()) Apply(*child, tint);
}

}  // namespace game

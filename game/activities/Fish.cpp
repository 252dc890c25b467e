// The fish's swim cycle: wait, swim in, linger, swim off, gone.
#include "game/activities/Fish.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/PunchShake.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TransformTweens.hpp"

namespace game {

void Fish::Register(engine::TypeRegistry& registry) {
    registry.Add<Fish>("Fish")
        .Field("minValue", &Fish::minValue)
        .Field("maxValue", &Fish::maxValue)
        .Field("RminValue", &Fish::RminValue)
        .Field("RmaxValue", &Fish::RmaxValue)
        .Field("target", &Fish::target, {.sceneSettable = false});
}

void Fish::SetTarget(engine::Transform& newTarget) { target = engine::Ref<engine::Transform>(&newTarget); }

void Fish::Start() {
    engine::Random& random = runtime().random();
    float swimIn = random.Range(2.0f, 5.0f);
    float wait = random.Range(minValue, maxValue);
    // Without a destination the fish lingers where it was spawned.
    engine::Vector3 destination = target ? target->position() : transform().position();
    // The turn aims at the destination's local position taken as a world point: for a destination at
    // the top of the scene that is the same place; under a parent the fish turns towards where the
    // destination would be without it, which is how fish have always turned here.
    engine::Vector3 facing = target ? target->localPosition() : destination;
    engine::Sequence swim(runtime());
    swim.SetLink(entity());
    swim.AppendInterval(wait)
        .Append(engine::TweenLookAt(transform(), {.point = facing, .duration = 0.5f}))
        .Join(engine::TweenPosition(transform(), destination, swimIn).SetEase(engine::Ease::InQuad))
        .OnComplete([this] { CanGetFish(); });
}

void Fish::Update() {
    if (entity().CompareTag("getFish")) engine::KillTweens(transform());
}

void Fish::CanGetFish() {
    float linger = runtime().random().Range(RminValue, RmaxValue);
    engine::Sequence wobble(runtime());
    wobble.SetLink(entity());
    wobble.AppendInterval(linger)
        .Join(engine::TweenPunchPosition(transform(), {.punch = {0, 0.01f, 0}, .duration = linger, .vibrato = 10, .elasticity = 1}))
        .OnComplete([this] { RemoveFish(); });
}

void Fish::RemoveFish() {
    engine::Random& random = runtime().random();
    float x = random.Range(-20.0f, -15.0f);
    float y = random.Range(2.0f, 2.5f);
    float z = random.Range(2.5f, 3.5f);
    engine::Sequence away(runtime());
    away.SetLink(entity());
    away.Append(engine::TweenPosition(transform(), {x, y, z}, 5).SetEase(engine::Ease::InQuad))
        .OnComplete([this] { deleteFish(); });
}

void Fish::deleteFish() { entity().scene().Destroy(entity()); }

}  // namespace game

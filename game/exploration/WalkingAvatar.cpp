/*
 * Drives the walking character in two rhythms: Update reads the story flags, input and ground and
 * drains the gauge, while FixedUpdate moves the body with the movement that Update stored.
 */
#include "game/exploration/WalkingAvatar.hpp"

#include "engine/app/Log.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/exploration/AirGauge.hpp"
#include "game/exploration/StoryLink.hpp"

namespace game {

void WalkingAvatar::Start() {
    animator = AnimatorOf(visual);
    rb = gameobject ? gameobject->GetComponent<engine::Rigidbody>() : nullptr;
    _slider = slider ? slider->GetComponent<engine::Slider>() : nullptr;
    inSun = false;
    noAir = false;
    *statics_.logHP = flowchart ? flowchart->GetFloatVariable("LogHP") : 0.0f;
    // Without a flowchart the gauge starts at 0, so the first Update already finds it empty.
    air = *statics_.logHP;
}

void WalkingAvatar::Update() {
    StoryFreeze flags = ReadFreeze(flowchart);
    *statics_.talkingNow = flags.talkingNow;
    *statics_.pauzingNow = flags.pauzingNow;
    ShowAir(_slider, air);
    if (air <= 0 && !noAir) {
        SendToStory(flowchart, message);
        engine::Log("電池切れ");
        // Refilling the gauge does not clear this flag, so the message is not sent again until
        // Start resets it.
        noAir = true;
    }
    if (frozen()) {
        SetAnimBool(animator, "isWalking", false);
        return;
    }
    // The probe runs before the jump so that TryJump tests this frame's ground.
    ProbeGround();
    TryJump();
    Walk();
}

void WalkingAvatar::ProbeGround() {
    rayPosition = transform().position();
    ray = {rayPosition, -transform().up()};
    // The tag is the hit collider's own: a "Ground" deck on an untagged moving body is still ground.
    if (engine::Physics::Raycast(runtime(), ray, hit, distance))
        Grounded = hit.collider && hit.collider->entity().CompareTag("Ground");
}

void WalkingAvatar::TryJump() {
    if (!runtime().input().GetKeyDown(engine::Key::Space) || !Grounded) return;
    Grounded = false;
    if (rb) rb->AddForce(engine::Vector3::Up() * Jumppower, engine::ForceMode::Force);
}

void WalkingAvatar::Walk() {
    movement = RawMovement(runtime());
    bool walking = IsMoving(movement);
    SetAnimBool(animator, "isWalking", walking);
    if (!walking) return;
    SetAnimFloat(animator, "X", movement.x);
    SetAnimFloat(animator, "Y", movement.z);
    // With delair at 0.01, 60 walking frames in the shade cost 0.6.
    if (!inSun) air -= delair;
}

void WalkingAvatar::FixedUpdate() {
    // While frozen, Update returns before Walk and `movement` keeps its last value, so this test
    // is what stops the body.
    if (!frozen() && rb) {
        float step = runtime().time().fixedDeltaTime;
        rb->MovePosition(rb->position() + movement.Normalized() * Speed * step);
    }
    ShowAir(_slider, air);
    *statics_.logHP = air;
    // This runs while frozen too, so a "LogHP" set by the story is overwritten at the next physics
    // step.
    if (flowchart) flowchart->SetFloatVariable("LogHP", air);
}

void WalkingAvatar::OnTriggerStay(engine::Collider& other) { StayInSun(other, air, addair, inSun); }

void WalkingAvatar::OnTriggerExit(engine::Collider& other) { LeaveSun(other, inSun); }

}  // namespace game

// The walking character of the exploration scenes, shared by PlayerMove and Player2Move: movement along
// the world x and z axes, a jump from "Ground", the walk animation and the air gauge, which drains while
// it walks outside sunlit areas and is handed to the next scene through the story's float "LogHP".
//
// When things happen:
//   Start        takes the animator of `visual`, the rigid body of `gameobject` and the slider of
//                `slider`; the gauge starts at the story's "LogHP" (the scene's `air` is replaced).
//   Update       1. copies the story's "TalkingNow" and "PauzingNow" into the class's own flags;
//                2. shows `air`; 3. at or below 0 sends `message` and logs "電池切れ", once per scene;
//                4. frozen while either flag is set: "isWalking" off, nothing else;
//                5. probes 0.16 units below its own position: a hit sets `Grounded` to whether the hit
//                   collider's own entity is tagged "Ground", no hit keeps it; 6. Space jumps from the ground (a force of
//                   `Jumppower` held for one physics step) and clears `Grounded`; 7-11. reads the raw
//                   axes, sets "isWalking" and, while walking, "X", "Y", and drains `delair` when out of
//                   the sun (per frame, not per second: standing still costs nothing).
//   FixedUpdate  unless frozen, moves the body by the normalised input x `Speed` x the physics step (no
//                faster on a diagonal); always shows `air` and writes it to `logHP` and "LogHP".
//   OnTriggerStay / OnTriggerExit  "Sun" volumes refill the gauge (AirGauge.hpp).
// The flags read in Update are the ones FixedUpdate uses in the next frame's physics steps.
#pragma once

#include <string>

#include "engine/anim/Animator.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/Slider.hpp"

namespace game {

// The class-wide copies of one walking class; each class keeps its own.
struct WalkerStatics {
    bool* talkingNow;
    bool* pauzingNow;
    float* logHP;
};

class WalkingAvatar : public engine::Component {
public:
    float Speed = 1;
    engine::Ref<engine::Rigidbody> rb;
    engine::EntityRef gameobject;
    engine::EntityRef visual;
    engine::Ref<engine::Animator> animator;
    engine::Vector3 movement;
    engine::Ref<engine::Flowchart> flowchart;
    bool Grounded = false;
    float Jumppower = 0;
    engine::Ray ray;
    float distance = 0.16f;
    engine::RaycastHit hit;
    engine::Vector3 rayPosition;
    std::string message;
    float air = 0;
    engine::Ref<engine::Slider> _slider;
    engine::EntityRef slider;
    float addair = 0;
    float delair = 0;
    bool inSun = false;
    bool noAir = false;

    // Leaves the sunlit area as far as the gauge knows; scene data may call it by name.
    void SunCheck() { inSun = false; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    explicit WalkingAvatar(WalkerStatics statics) : statics_(statics) {}

    // Every field in the order the class declares it, the class-wide copies among them.
    template <class T>
    static engine::TypeBuilder<T> RegisterFields(engine::TypeRegistry& registry, std::string name);

private:
    bool frozen() const { return *statics_.talkingNow || *statics_.pauzingNow; }
    void ProbeGround();
    void TryJump();
    void Walk();

    WalkerStatics statics_;
};

template <class T>
engine::TypeBuilder<T> WalkingAvatar::RegisterFields(engine::TypeRegistry& registry, std::string name) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    auto builder = registry.Add<T>(std::move(name));
    builder.Field("Speed", &T::Speed)
        .Field("rb", &T::rb, runTime)
        .Field("gameobject", &T::gameobject)
        .Field("visual", &T::visual)
        .Field("animator", &T::animator, runTime)
        .Field("movement", &T::movement, runTime)
        .Field("flowchart", &T::flowchart)
        .Static("talkingNow", &T::talkingNow)
        .Static("pauzingNow", &T::pauzingNow)
        .Field("Grounded", &T::Grounded, runTime)
        .Field("Jumppower", &T::Jumppower)
        .Field("distance", &T::distance, runTime)
        .Field("rayPosition", &T::rayPosition, runTime)
        .Field("message", &T::message)
        .Field("air", &T::air)
        .Field("_slider", &T::_slider, runTime)
        .Field("slider", &T::slider)
        .Field("addair", &T::addair)
        .Field("delair", &T::delair)
        .Field("inSun", &T::inSun, runTime)
        .Field("noAir", &T::noAir, runTime)
        .Static("logHP", &T::logHP)
        .Op("SunCheck", &T::SunCheck);
    return builder;
}

}  // namespace game

// Particle emitters. The model simulates every particle itself (deterministically) and the front end
// only draws the particles it lists, so what is on screen is the same in every run of the same seed.
//
// Contract:
// - Simulation runs once a frame, at the end of the frame (after LateUpdate), for every emitter whose
//   component is active and enabled: first the live particles age by the frame's step and move (those
//   whose age reaches their lifetime are removed), then new ones are emitted.
// - Emission: `rateOverTime` particles per second while emitting, carried over between frames so that
//   a rate of 10 at 30 frames per second emits one particle every third frame. A non-looping emitter
//   stops emitting `duration` seconds after Play. At most `maxParticles` live at once.
// - A particle starts at the emitter's position (plus a random point within `shapeRadius`), moving at
//   `startSpeed` in a random direction within `coneAngle` degrees of the emitter's up axis, and lives
//   `startLifetime` seconds as it was when the particle was emitted (so changing it affects only new
//   particles). Its colour is `startColor` times `colorOverLifetime` at its age ÷ lifetime.
// - Play(withChildren) starts emitting (no effect on an emitter that is already playing); Stop stops
//   emitting and lets live particles live out, or clears them too with StopEmittingAndClear. "Children"
//   are the emitters on every entity below this one, active or not.
// - Enabling an emitter with `playOnAwake` plays it; disabling it (or deactivating its entity) stops it
//   and clears its particles.
// - Random draws come from the emitter's own source, seeded from the run's seed, the entity's path and
//   the order emitters woke in, so particles never shift the game's own random draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Gradient.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/time/Random.hpp"

namespace engine {

class TypeRegistry;

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 0;
    float size = 0;
    Color startColor;  // the emitter's start colour when it was emitted
    Color color;       // current colour: start colour times the colour over lifetime
};

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;         // seconds of emission for a non-looping emitter
    float startLifetime = 5;    // seconds
    float startSpeed = 1;       // units per second
    float startSize = 0.1f;     // world units
    Color startColor = Color::White();
    Gradient colorOverLifetime;  // no keys: white, so the start colour shows unchanged
    float rateOverTime = 10;    // particles per second
    int maxParticles = 1000;
    float shapeRadius = 0;      // start positions within this distance of the emitter
    float coneAngle = 25;       // degrees around the emitter's up axis; 180 emits in every direction
    float gravityModifier = 0;  // times 9.81 units per second squared, downwards
    std::shared_ptr<Sprite> sprite;  // the picture of one particle (none: a soft dot)

    static void Register(TypeRegistry& registry);

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    // Playing: Play was called and neither Stop nor the end of a non-looping run with all its
    // particles gone has happened since.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Emitting, or particles still alive.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }

    float GetStartLifetime() const { return startLifetime; }
    void SetStartLifetime(float seconds) { startLifetime = seconds; }
    float GetRateOverTime() const { return rateOverTime; }
    void SetRateOverTime(float perSecond) { rateOverTime = perSecond; }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since the last Play.
    float playTime() const { return playTime_; }

    // One simulation step (the render system calls it; tests may too).
    void Simulate(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void ForSelfAndChildren(bool withChildren, F f);
    void Emit(int count);
    Vector3 RandomDirection();

    std::vector<Particle> particles_;
    Random random_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitCarry_ = 0;
};

}  // namespace engine

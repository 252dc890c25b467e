#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// Ages and run times add up frame steps in float; this much slack keeps 36 steps of 1/30 s at 1.2 s.
constexpr float kTimeSlack = 1e-4f;

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

template <class F>
void VisitBelow(Entity& e, F& f) {
    for (Entity* child : e.children()) {
        for (ParticleSystem* ps : child->GetComponents<ParticleSystem>()) f(*ps);
        VisitBelow(*child, f);
    }
}

}  // namespace

void ParticleSystem::Register(TypeRegistry& registry) {
    registry.Add<ParticleSystem>("ParticleSystem")
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("sprite", &ParticleSystem::sprite)
        .Property("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
        .Property("isEmitting", [](const ParticleSystem& p) { return p.isEmitting(); })
        .OpFn<void>("Play", [](ParticleSystem& p) { p.Play(true); })
        .OpFn<void>("Stop", [](ParticleSystem& p) { p.Stop(true); })
        .OpFn<void>("Clear", [](ParticleSystem& p) { p.Clear(true); });
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    f(*this);
    if (withChildren) VisitBelow(entity(), f);
}

bool ParticleSystem::isEmitting() const { return playing_ && (looping || playTime_ + kTimeSlack < duration); }

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.playing_) return;
        p.playing_ = true;
        p.playTime_ = 0;
        p.emitCarry_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        p.playing_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Awake() {
    // The component's place (entity path and index) and the order emitters wake in keep each emitter's
    // stream the same run to run.
    std::size_t index = 0;
    const auto& all = entity().components();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == this) index = i;
    // The wake count tells apart copies of one template spawned under the same path.
    std::string place = entity().Path() + "#" + std::to_string(index);
    std::uint64_t wake = runtime().system<RenderWorld>().NextEmitterWake();
    random_.Seed(runtime().config().seed ^ Fnv1a(place) ^ (wake * 0x9e3779b97f4a7c15ULL));
}

void ParticleSystem::OnEnable() {
    runtime().system<RenderWorld>().AddEmitter(*this);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    if (auto* world = runtime().findSystem<RenderWorld>()) world->RemoveEmitter(*this);
    playing_ = false;
    particles_.clear();
}

Vector3 ParticleSystem::RandomDirection() {
    // Uniform over the spherical cap of half-angle coneAngle around +y, then into the emitter's frame.
    float maxAngle = std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad;
    float cosMin = std::cos(maxAngle);
    float cosT = random_.Range(cosMin, 1.0f);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = random_.Range(0.0f, 2.0f * kPi);
    Vector3 local{sinT * std::cos(phi), cosT, sinT * std::sin(phi)};
    return transform().rotation() * local;
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform().position();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin;
        if (shapeRadius > 0) {
            Vector3 offset{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
            p.position += offset.Normalized() * (shapeRadius * random_.Value01());
        }
        p.velocity = RandomDirection() * startSpeed;
        p.lifetime = startLifetime;
        p.size = startSize;
        p.startColor = startColor;
        p.color = Tint(startColor, colorOverLifetime.Evaluate(0));
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float deltaTime) {
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Most emitters have no colour over lifetime (white): then it is worked out once, not per particle.
    bool steady = colorOverLifetime.IsConstant();
    Color steadyColor = steady ? colorOverLifetime.Evaluate(0) : Color::White();
    for (Particle& p : particles_) {
        p.age += deltaTime;
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        Color overLifetime =
            steady ? steadyColor : colorOverLifetime.Evaluate(p.lifetime > 0 ? p.age / p.lifetime : 1.0f);
        p.color = Tint(p.startColor, overLifetime);
    }
    // Particles are kept oldest first and usually share a lifetime, so those that die are a run at the
    // front: that run goes in one block move (where removing them one by one would move each survivor
    // on its own), then any that die out of turn.
    auto dead = [](const Particle& p) { return p.age + kTimeSlack >= p.lifetime; };
    particles_.erase(particles_.begin(), std::find_if_not(particles_.begin(), particles_.end(), dead));
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());

    if (!playing_) return;
    bool emitting = isEmitting();
    playTime_ += deltaTime;
    if (emitting) {
        emitCarry_ += std::max(0.0f, rateOverTime) * deltaTime;
        int count = static_cast<int>(std::floor(emitCarry_ + kTimeSlack));
        emitCarry_ = std::max(0.0f, emitCarry_ - static_cast<float>(count));
        Emit(count);
    }
    // A finished non-looping run stops once its last particle is gone.
    if (!looping && playTime_ + kTimeSlack >= duration && particles_.empty()) playing_ = false;
}

}  // namespace engine

// Position, scale, rotation, look-at and jump tweens of a transform.
#include "engine/tween/TransformTweens.hpp"

#include <cmath>

#include "engine/tween/detail/TransformNode.hpp"

namespace engine {

namespace {

// Animates a transform's position, scale or rotation, with one node type for vectors, one for
// rotations and one for jumps. Each node reads its start from the transform in Begin, blends
// towards the end in Apply, and from share 1 on writes the stored end value itself so that no
// rounding remains. The public functions create a node bound to the transform, fill in its fields
// and only then start it. Position and scale tweens all go through StartVector and differ just in
// the channel and end value.
enum class Channel { Position, LocalPosition, Scale };

class VectorNode final : public detail::TweenNode {
public:
    Transform* transform = nullptr;
    Channel channel = Channel::Position;
    Vector3 from, to;

    void Begin() override { from = Read(); }
    void Apply(float e) override { Write(e >= 1.0f ? to : Lerp(from, to, e)); }

private:
    Vector3 Read() const {
        switch (channel) {
            case Channel::Position: return transform->position();
            case Channel::LocalPosition: return transform->localPosition();
            case Channel::Scale: return transform->localScale();
        }
        // Reached only if `channel` holds none of the listed values; the switch handles each named
        // one.
        return {};
    }
    void Write(Vector3 v) const {
        switch (channel) {
            case Channel::Position: transform->SetPosition(v); break;
            case Channel::LocalPosition: transform->SetLocalPosition(v); break;
            case Channel::Scale: transform->SetLocalScale(v); break;
        }
    }
};

class RotationNode final : public detail::TweenNode {
public:
    Transform* transform = nullptr;
    Quaternion from, to;
    bool lookAt = false;
    LookAtSettings look;

    void Begin() override {
        from = transform->rotation();
        // Must come after `from` is read, because LookTarget returns it or builds on its angles.
        if (lookAt) to = LookTarget();
    }
    void Apply(float e) override { transform->SetRotation(e >= 1.0f ? to : Quaternion::Slerp(from, to, e)); }

private:
    Quaternion LookTarget() const {
        Vector3 dir = look.point - transform->position();
        // A point within about 1e-6 units of the transform gives no direction to face, so the
        // rotation stays as it is.
        if (dir.SqrMagnitude() < 1e-12f) return from;
        Quaternion full = Quaternion::LookRotation(dir, look.up);
        if (look.axis == AxisConstraint::None) return full;
        // Replaces a single Euler angle and keeps the other two from the start. From (10, 20, 0)
        // with a full look rotation of (30, 90, 0), axis Y ends at (10, 90, 0).
        Vector3 a = from.EulerAngles();
        Vector3 b = full.EulerAngles();
        if (look.axis == AxisConstraint::X) a.x = b.x;
        if (look.axis == AxisConstraint::Y) a.y = b.y;
        if (look.axis == AxisConstraint::Z) a.z = b.z;
        return Quaternion::Euler(a);
    }
};

class JumpNode final : public detail::TweenNode {
public:
    Transform* transform = nullptr;
    JumpSettings jump;
    Vector3 from;

    void Begin() override { from = transform->position(); }
    void Apply(float e) override {
        if (e >= 1.0f) {
            transform->SetPosition(jump.end);
            return;
        }
        // The whole part of s counts finished jumps and f is the share of the current one. Fewer
        // than one jump counts as one.
        float s = e * static_cast<float>(std::max(jump.jumps, 1));
        float f = s - std::floor(s);
        Vector3 p = Lerp(from, jump.end, e);
        // 4 f (1 - f) is 0 at both ends of a jump and 1 in its middle. With 2 jumps, e = 0.25
        // gives f = 0.5 and the full power, while e = 0.5 gives f = 0, back on the line.
        p.y += jump.power * 4.0f * f * (1.0f - f);
        transform->SetPosition(p);
    }
};

// The channel has to be set before the node begins, since Begin reads the start value through it.
Tween StartVector(Transform& transform, Channel channel, Vector3 end, float duration) {
    TweenSystem& system = Tweens(transform.entity().runtime());
    auto& node = detail::MakeTransformNode<VectorNode>(system, transform, duration);
    node.channel = channel;
    node.to = end;
    return system.Start(node);
}

}  // namespace

Tween TweenPosition(Transform& transform, Vector3 worldEnd, float duration) {
    return StartVector(transform, Channel::Position, worldEnd, duration);
}

Tween TweenLocalPosition(Transform& transform, Vector3 localEnd, float duration) {
    return StartVector(transform, Channel::LocalPosition, localEnd, duration);
}

Tween TweenScale(Transform& transform, Vector3 end, float duration) {
    return StartVector(transform, Channel::Scale, end, duration);
}

Tween TweenScale(Transform& transform, float uniformEnd, float duration) {
    return StartVector(transform, Channel::Scale, {uniformEnd, uniformEnd, uniformEnd}, duration);
}

Tween TweenRotation(Transform& transform, Vector3 worldEuler, float duration) {
    TweenSystem& system = Tweens(transform.entity().runtime());
    auto& node = detail::MakeTransformNode<RotationNode>(system, transform, duration);
    // The end is fixed here, at creation, unlike a look-at, whose end depends on where the
    // transform is in the first step.
    node.to = Quaternion::Euler(worldEuler);
    return system.Start(node);
}

Tween TweenLookAt(Transform& transform, const LookAtSettings& settings) {
    TweenSystem& system = Tweens(transform.entity().runtime());
    auto& node = detail::MakeTransformNode<RotationNode>(system, transform, settings.duration);
    // Tells Begin to work out `to`, which is therefore left unset here.
    node.lookAt = true;
    node.look = settings;
    return system.Start(node);
}

Tween TweenJump(Transform& transform, const JumpSettings& settings) {
    TweenSystem& system = Tweens(transform.entity().runtime());
    auto& node = detail::MakeTransformNode<JumpNode>(system, transform, settings.duration);
    node.jump = settings;
    return system.Start(node);
}

int KillTweens(Transform& transform, bool complete) {
    // The transform's address serves as the target that nodes are matched against, so it must be
    // the same object the tweens were made for.
    return KillTweensOf(transform.entity().runtime(), &transform, complete);
}

}  // namespace engine

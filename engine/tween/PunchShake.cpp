// Punch and shake of a local position (shapes in PunchShake.hpp).
#include "engine/tween/PunchShake.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/detail/TransformNode.hpp"

namespace engine {

namespace {

// Moves a transform's local position by an offset that depends on the eased share s and puts it
// back where it started. A shared base node records the start in Begin and writes start plus
// Offset(s) in Apply, so the punch and the shake differ only in Offset. The punch evaluates a
// formula at each step, while the shake interpolates a list of points drawn before the node is
// started, so its steps use no random numbers.
Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Both shapes are offsets from the start that end at zero; the end itself is set exactly.
class OffsetNode : public detail::TweenNode {
public:
    Transform* transform = nullptr;
    bool snapping = false;
    Vector3 from;

    void Begin() override { from = transform->localPosition(); }
    void Apply(float s) override {
        if (s >= 1.0f) {
            transform->SetLocalPosition(from);
            return;
        }
        // The offset is added to the recorded start, not to the current position, so steps never
        // add up. Rounding applies to the sum: a start of 0.4 with an offset of 0.3 snaps to 1.
        Vector3 p = from + Offset(s);
        transform->SetLocalPosition(snapping ? Snap(p) : p);
    }
    virtual Vector3 Offset(float s) const = 0;
};

class PunchNode final : public OffsetNode {
public:
    PunchSettings punch;

    Vector3 Offset(float s) const override {
        float n = static_cast<float>(std::max(punch.vibrato, 1));
        float wave = std::sin(2.0f * kPi * n * s);
        // Only backward swings are scaled. With vibrato 10 and elasticity 0.5, s = 0.025 gives
        // 0.975 of the punch and s = 0.075 gives -0.4625 of it.
        if (wave < 0) wave *= std::clamp(punch.elasticity, 0.0f, 1.0f);
        return punch.punch * ((1.0f - s) * wave);
    }
};

class ShakeNode final : public OffsetNode {
public:
    std::vector<Vector3> points;  // offsets; the first and last are zero

    Vector3 Offset(float s) const override {
        float k = static_cast<float>(points.size() - 1);
        float x = std::clamp(s, 0.0f, 1.0f) * k;
        // Needs at least two points. The cap keeps i + 1 inside the list when x reaches k. With 5
        // points and s = 0.6, x is 2.4, so the result lies 0.4 of the way from points[2] to
        // points[3].
        std::size_t i = std::min(static_cast<std::size_t>(x), points.size() - 2);
        return Lerp(points[i], points[i + 1], x - static_cast<float>(i));
    }
};

// A uniform z with a uniform angle spreads unit directions evenly over the sphere. The max keeps
// rounding from handing sqrt a negative number.
Vector3 RandomDirection(Random& random) {
    float z = random.Range(-1.0f, 1.0f);
    float phi = random.Range(0.0f, 2.0f * kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// The direction after `previous`: its opposite, turned by up to `randomness` degrees about a random axis
// across it.
Vector3 NextDirection(Random& random, Vector3 previous, float randomness) {
    Vector3 axis = Cross(previous, RandomDirection(random));
    // A draw almost parallel to `previous` leaves no usable axis, so a fixed one is crossed
    // instead, picked by the size of x so that it is not parallel too.
    if (axis.SqrMagnitude() < 1e-8f) axis = Cross(previous, std::fabs(previous.x) < 0.9f ? Vector3::Right() : Vector3::Up());
    float angle = random.Range(-randomness, randomness);
    return (Quaternion::AngleAxis(angle, axis) * -previous).Normalized();
}

}  // namespace

Tween TweenPunchPosition(Transform& transform, const PunchSettings& settings) {
    TweenSystem& system = Tweens(transform.entity().runtime());
    auto& node = detail::MakeTransformNode<PunchNode>(system, transform, settings.duration);
    node.punch = settings;
    node.snapping = settings.snapping;
    return system.Start(node);
}

Tween TweenShakePosition(Transform& transform, const ShakeSettings& settings) {
    TweenSystem& system = Tweens(transform.entity().runtime());
    auto& node = detail::MakeTransformNode<ShakeNode>(system, transform, settings.duration);
    node.snapping = settings.snapping;
    Random& random = transform.entity().runtime().random();
    // Vibrato 10 over 0.3 s gives 3 moves, hence 4 points of which 2 are drawn. The minimum of 2
    // guarantees one point away from the start.
    int moves = std::max(2, static_cast<int>(std::lround(settings.vibrato * settings.duration)));
    float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    node.points.reserve(static_cast<std::size_t>(moves) + 1);
    node.points.push_back({});
    Vector3 dir = RandomDirection(random);
    for (int i = 1; i < moves; ++i) {
        if (i > 1) dir = NextDirection(random, dir, randomness);
        // With 4 moves the drawn points get 0.75, 0.5 and 0.25 of the strength.
        float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(moves) : 1.0f;
        node.points.push_back(Scale(dir, settings.strength) * fade);
    }
    node.points.push_back({});
    return system.Start(node);
}

}  // namespace engine

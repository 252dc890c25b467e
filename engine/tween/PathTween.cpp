// Catmull-Rom path tweens measured by arc length (rules in PathTween.hpp).
#include "engine/tween/PathTween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween/detail/TransformNode.hpp"

namespace engine {

namespace {

// One segment of a uniform Catmull-Rom spline as the cubic (twice1 + c t + a t^2 + b t^3) / 2 through its
// middle two points, its coefficients worked out once for the path.
struct Segment {
    Vector3 twice1, c, a, b;

    Segment(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3)
        : twice1(p1 * 2.0f), c(p2 - p0), a(p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3), b(p1 * 3.0f - p0 - p2 * 3.0f + p3) {}

    Vector3 At(float t) const {
        float t2 = t * t;
        float t3 = t2 * t;
        return (twice1 + c * t + a * t2 + b * t3) * 0.5f;
    }
    Vector3 Slope(float t) const { return (c + a * (2.0f * t) + b * (3.0f * t * t)) * 0.5f; }
};

class PathNode final : public detail::TweenNode {
public:
    Transform* transform = nullptr;
    PathSettings path;
    std::vector<Vector3> points;  // the start, then the waypoints
    std::vector<Segment> curve;   // one for each stretch between two points
    std::vector<float> lengths;   // cumulative length at each measuring sample
    std::vector<Vector3> starts;  // the point on the curve where each measured piece starts
    // The piece each kind of point was last found on: a tween moves on by a little each frame, so the
    // next point is mostly on the same piece or the one after it.
    std::size_t lastPiece = 0, lastAheadPiece = 0;

    void Begin() override {
        points.clear();
        points.push_back(path.space == PathSpace::Local ? transform->localPosition() : transform->position());
        points.insert(points.end(), path.waypoints.begin(), path.waypoints.end());
        Measure();
    }

    void Apply(float e) override {
        const bool looks = path.lookAhead > 0;
        float ahead = e + path.lookAhead;
        ahead = path.closed ? ahead - std::floor(ahead) : std::min(ahead, 1.0f);
        Vector3 p, aheadPoint;
        if (e >= 1.0f) {
            p = path.closed ? points.front() : points.back();
            if (looks) aheadPoint = At(ahead, lastAheadPiece);
        } else if (looks) {
            AtBoth(e, ahead, p, aheadPoint);
        } else {
            p = At(e, lastPiece);
        }
        if (path.space == PathSpace::Local) transform->SetLocalPosition(p);
        else transform->SetPosition(p);
        if (!looks) return;
        Vector3 dir = aheadPoint - p;
        if (dir.SqrMagnitude() < 1e-12f) return;
        Quaternion q = Quaternion::LookRotation(dir, path.up);
        if (path.space == PathSpace::Local) transform->SetLocalRotation(q);
        else transform->SetRotation(q);
    }

private:
    // Four points make 3 segments when open and 4 when closed, the last one leading back to the
    // start.
    int segments() const { return static_cast<int>(points.size()) - (path.closed ? 0 : 1); }

    Vector3 Point(int i) const {
        int n = static_cast<int>(points.size());
        // The second modulo handles negative indices: with n = 4, -1 becomes 3. An open path
        // repeats its end points instead.
        if (path.closed) return points[static_cast<std::size_t>(((i % n) + n) % n)];
        return points[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
    }

    const Segment& OnSegment(int s) const { return curve[static_cast<std::size_t>(s)]; }

    void Measure() {
        int res = std::max(path.resolution, 1);
        curve.clear();
        for (int s = 0; s < segments(); ++s) curve.emplace_back(Point(s - 1), Point(s), Point(s + 1), Point(s + 2));
        lengths.assign(1, 0.0f);
        starts.clear();
        Vector3 last = points.front();
        for (int s = 0; s < segments(); ++s) {
            starts.push_back(OnSegment(s).At(0.0f));
            for (int k = 1; k <= res; ++k) {
                Vector3 p = OnSegment(s).At(static_cast<float>(k) / static_cast<float>(res));
                lengths.push_back(lengths.back() + Distance(last, p));
                if (k < res) starts.push_back(p);
                last = p;
            }
        }
    }

    // The measured piece that holds the distance `d`: the last sample at or before it (the one before
    // the last when `d` is the whole length), as a search of the whole table would find it; the piece
    // of the last call and the one after it are tried first.
    std::size_t PieceAt(float d, std::size_t& last) const {
        const std::size_t pieces = lengths.size() - 1;
        for (std::size_t j = last; j < pieces && j <= last + 1; ++j) {
            bool holds = lengths[j] <= d && (d < lengths[j + 1] || (j + 1 == pieces && d >= lengths[j + 1]));
            // A piece of no length holds nothing the search would stop at; the search decides there.
            if (holds && lengths[j] < lengths[j + 1]) return last = j;
        }
        auto it = std::upper_bound(lengths.begin(), lengths.end(), d);
        std::size_t j = it == lengths.begin() ? 0 : static_cast<std::size_t>(it - lengths.begin()) - 1;
        return last = std::min(j, pieces - 1);
    }

    // A point being placed along the measured piece that holds it (see At).
    struct Seek {
        const Segment* curve = nullptr;  // null: the path has no length, the point is its start
        Vector3 c0;
        float t = 0, t0 = 0, t1 = 0, want = 0;
        bool refining = false;
    };

    Seek StartSeek(float f, std::size_t& lastPieceHere) const {
        Seek k;
        if (segments() <= 0 || lengths.back() <= 0) return k;
        float d = std::clamp(f, 0.0f, 1.0f) * lengths.back();
        const std::size_t j = PieceAt(d, lastPieceHere);
        float piece = lengths[j + 1] - lengths[j];
        float within = piece > 0 ? (d - lengths[j]) / piece : 0.0f;
        int res = std::max(path.resolution, 1);
        int s = static_cast<int>(j) / res;
        k.t0 = static_cast<float>(static_cast<int>(j) % res) / static_cast<float>(res);
        k.t1 = k.t0 + 1.0f / static_cast<float>(res);
        k.t = k.t0 + within / static_cast<float>(res);
        k.curve = &OnSegment(s);
        k.c0 = starts[j];
        k.want = d - lengths[j];
        k.refining = k.want > 0;
        return k;
    }

    // The curve's speed changes within a piece, so the linear guess is refined by Newton steps on the
    // distance from the piece's start: the pace then stays even where the curve bunches up.
    static void Refine(Seek& k) {
        if (!k.refining) return;
        Vector3 chord = k.curve->At(k.t) - k.c0;
        float len = chord.Magnitude();
        float slope = len < 1e-7f ? 0.0f : Dot(k.curve->Slope(k.t), chord / len);
        if (len < 1e-7f || slope <= 1e-7f) {
            k.refining = false;
            return;
        }
        k.t = std::clamp(k.t - (len - k.want) / slope, k.t0, k.t1);
    }

    Vector3 Finish(const Seek& k) const { return k.curve ? k.curve->At(k.t) : points.front(); }

    static constexpr int kNewtonSteps = 3;

    // The point a share `f` (0..1) of the length along the path.
    Vector3 At(float f, std::size_t& lastPieceHere) const {
        Seek k = StartSeek(f, lastPieceHere);
        for (int step = 0; step < kNewtonSteps; ++step) Refine(k);
        return Finish(k);
    }

    // Two points at once, step by step side by side: each step waits on a square root and divisions, and
    // the two chains of them keep the processor busy together. Each point is worked out as At does.
    void AtBoth(float f, float g, Vector3& p, Vector3& q) {
        Seek a = StartSeek(f, lastPiece), b = StartSeek(g, lastAheadPiece);
        for (int step = 0; step < kNewtonSteps; ++step) {
            Refine(a);
            Refine(b);
        }
        p = Finish(a);
        q = Finish(b);
    }
};

}  // namespace

Tween TweenPath(Transform& transform, PathSettings settings) {
    TweenSystem& system = Tweens(transform.entity().runtime());
    auto& node = detail::MakeTransformNode<PathNode>(system, transform, settings.duration);
    // Moved only after the duration has been read above.
    node.path = std::move(settings);
    return system.Start(node);
}

}  // namespace engine

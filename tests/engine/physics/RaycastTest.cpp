// Ray casts against box, sphere and capsule colliders: the closest hit, distance limits, what takes part,
// whose entity a hit names, a tap ray from the main camera, and the bounds check before each exact test.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/physics/detail/Geometry.hpp"
#include "engine/render/Camera.hpp"
#include "tests/engine/physics/PhysicsProbes.hpp"
#include "tests/support/Harness.hpp"

using engine::Physics::Raycast;
using engine::Physics::RaycastAll;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;

namespace {

// Along +z from the origin: a sphere at 5 (radius 1) in front of a box at 10 (2 wide). The box comes
// first in the scene, so the nearer hit must win on distance, not on order.
constexpr const char* kLine = R"({"entities": [
  {"name": "Far", "transform": {"position": [0, 0, 10]},
   "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
  {"name": "Near", "transform": {"position": [0, 0, 5]},
   "components": [{"type": "SphereCollider", "fields": {"radius": 1}}]},
  {"name": "Body", "transform": {"position": [4, 0, 0]},
   "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}],
   "children": [{"name": "Part", "transform": {"position": [0, 0, 3]},
                 "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2}}]}]},
  {"name": "Turned", "transform": {"position": [-4, 0, 10], "rotation": [0, 45, 0], "scale": [1, 3, 1]},
   "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
  {"name": "Scaled", "transform": {"position": [-8, 0, 6], "scale": [1, 4, 1]},
   "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}]},
  {"name": "Trigger", "transform": {"position": [8, 0, 5]},
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
  {"name": "Hidden", "active": false, "transform": {"position": [0, 0, 2]},
   "components": [{"type": "BoxCollider"}]}
]})";

class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kLine));
        h.Frame();
    }
    engine::test::Harness h{physics_test::Register};
};

TEST_F(RaycastTest, ClosestOfTwoCollidersWins) {
    RaycastHit hit;
    ASSERT_TRUE(Raycast(h.runtime(), Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.entity->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    auto all = RaycastAll(h.runtime(), Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].entity->name(), "Near");
    EXPECT_EQ(all[1].entity->name(), "Far");
    EXPECT_NEAR(all[1].distance, 9.0f, 1e-4f);
}

TEST_F(RaycastTest, DistanceLimitAndWhatTakesPart) {
    RaycastHit hit;
    EXPECT_FALSE(Raycast(h.runtime(), Ray{{0, 0, 0}, {0, 0, 1}}, hit, 3.9f));
    ASSERT_TRUE(Raycast(h.runtime(), Ray{{0, 0, 0}, {0, 0, 1}}, hit, 4.1f));
    EXPECT_EQ(hit.entity->name(), "Near");

    // A disabled collider is passed through; the inactive one at z = 2 never counted.
    h.Get<engine::Collider>("Near")->SetEnabled(false);
    ASSERT_TRUE(Raycast(h.runtime(), Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.entity->name(), "Far");
    h.Find("Far")->SetActive(false);
    EXPECT_FALSE(Raycast(h.runtime(), Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    h.Find("Hidden")->SetActive(true);
    ASSERT_TRUE(Raycast(h.runtime(), Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.entity->name(), "Hidden");
}

TEST_F(RaycastTest, ShapesFollowTheirTransforms) {
    struct Case {
        const char* what;
        Ray ray;
        const char* entity;
        float distance;
    };
    const Case cases[] = {
        // The body's child capsule reports the body's entity.
        {"capsule of a body", {{4, 0, 0}, {0, 0, 1}}, "Body", 2.5f},
        {"capsule side on", {{0, 0, 3}, {1, 0, 0}}, "Body", 3.5f},
        {"capsule from above, along its axis", {{4, 10, 3}, {0, -1, 0}}, "Body", 9.0f},
        // Turned 45 degrees: its corner points at the ray.
        {"turned box", {{-4, 0, 0}, {0, 0, 1}}, "Turned", 10 - 1.41421356f},
        {"tall box over the top of its unscaled size", {{-4, 2.5f, 0}, {0, 0, 1}}, "Turned", 10 - 1.41421356f},
        // A sphere scaled (1, 4, 1) grows round to radius 2.
        {"scaled sphere", {{-8, 0, 0}, {0, 0, 1}}, "Scaled", 4.0f},
        {"trigger", {{8, 0, 0}, {0, 0, 1}}, "Trigger", 4.5f},
        {"not normalised direction", {{0, 0, 0}, {0, 0, 7}}, "Near", 4.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Raycast(h.runtime(), c.ray, hit)) << c.what;
        EXPECT_EQ(hit.entity->name(), c.entity) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    }
    RaycastHit hit;
    EXPECT_FALSE(Raycast(h.runtime(), Ray{{8, 0, 0}, {0, 0, 1}}, hit, engine::Physics::kInfinity,
                         engine::QueryTriggers::Ignore));
    EXPECT_FALSE(Raycast(h.runtime(), Ray{{0, 0, 0}, {0, 0, 0}}, hit));
    EXPECT_EQ(h.Find("Body/Part")->GetComponent<engine::Collider>()->attachedRigidbody(),
              h.Find("Body")->GetComponent<engine::Rigidbody>());
}

TEST_F(RaycastTest, StartingInsideAColliderDoesNotHitIt) {
    RaycastHit hit;
    // From the box's centre onwards: nothing behind it.
    EXPECT_FALSE(Raycast(h.runtime(), Ray{{0, 0, 10}, {0, 0, 1}}, hit));
    // From inside the sphere backwards: the sphere is left out, so nothing either.
    EXPECT_FALSE(Raycast(h.runtime(), Ray{{0, 0, 5}, {0, 0, -1}}, hit));
    // From inside the sphere forwards: the box.
    ASSERT_TRUE(Raycast(h.runtime(), Ray{{0, 0, 5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.entity->name(), "Far");
    // On the box's face, pointing in: a hit at distance 0.
    ASSERT_TRUE(Raycast(h.runtime(), Ray{{0, 0, 9}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 0.0f, 1e-5f);
    // On its far face, pointing out: no hit.
    EXPECT_FALSE(Raycast(h.runtime(), Ray{{0, 0, 11}, {0, 0, 1}}, hit));
}

TEST(RaycastFromCamera, TapRayThroughAnEntitysScreenPointHitsIt) {
    engine::test::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 2, -10], "rotation": [10, 0, 0]},
       "components": [{"type": "Camera"}]},
      {"name": "Plant", "transform": {"position": [1.5, 0.5, 2]},
       "components": [{"type": "SphereCollider", "fields": {"radius": 0.3}}]},
      {"name": "Rock", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "BoxCollider"}]}
    ]})"));
    h.Frame();
    engine::Camera* cam = engine::Camera::Main(h.runtime());
    for (const char* name : {"Plant", "Rock"}) {
        Vector3 screen = cam->WorldToScreenPoint(h.Find(name)->transform().position());
        RaycastHit hit;
        ASSERT_TRUE(Raycast(h.runtime(), cam->ScreenPointToRay({screen.x, screen.y}), hit)) << name;
        EXPECT_EQ(hit.entity->name(), name);
    }
}

}  // namespace

TEST_F(RaycastTest, ABoxHitOnceFollowsEachLaterChangeOfItsPlacementAndSize) {
    // The far box (2 wide, at z 10) is hit first, then changed; each cast must see the change.
    auto* box = h.Find("Far")->GetComponent<engine::BoxCollider>();
    auto& t = h.Find("Far")->transform();
    Ray down{{0, 0, 7}, {0, 0, 1}};  // between the sphere and the box
    struct Step {
        const char* what;
        void (*change)(engine::BoxCollider& box, engine::Transform& t);
        float distance;
    } steps[] = {
        {"as loaded", [](auto&, auto&) {}, 2.0f},
        {"the box grows", [](auto& b, auto&) { b.size = {2, 2, 4}; }, 1.0f},
        {"its centre moves", [](auto& b, auto&) { b.center = {0, 0, 1}; }, 2.0f},
        {"its entity moves", [](auto&, auto& tr) { tr.SetLocalPosition({0, 0, 12}); }, 4.0f},
        {"its entity shrinks", [](auto&, auto& tr) { tr.SetLocalScale({1, 1, 0.5f}); }, 4.5f},
    };
    for (const Step& s : steps) {
        s.change(*box, t);
        RaycastHit hit;
        ASSERT_TRUE(Raycast(h.runtime(), down, hit)) << s.what;
        EXPECT_EQ(hit.entity->name(), "Far") << s.what;
        EXPECT_NEAR(hit.distance, s.distance, 1e-3f) << s.what;
    }
}

TEST_F(RaycastTest, SpheresAndCapsulesHitOnceFollowEachLaterChangeOfTheirFields) {
    // Each cast follows a change made after the last one; the distances are from the ray's start.
    Ray toNear{{0, 0, 0}, {0, 0, 1}};     // meets the sphere "Near" (radius 1 at z 5)
    Ray ontoPart{{4, 5, 3}, {0, -1, 0}};  // comes down onto the top of the capsule "Part" (at y 0)
    struct Step {
        const char* what;
        void (*change)(engine::test::Harness& h);
        const Ray* ray;
        const char* hits;
        float distance;
    } steps[] = {
        {"sphere as loaded", [](engine::test::Harness&) {}, &toNear, "Near", 4.0f},
        {"sphere radius", [](engine::test::Harness& t) { t.Get<engine::SphereCollider>("Near")->radius = 2; },
         &toNear, "Near", 3.0f},
        {"capsule as loaded", [](engine::test::Harness&) {}, &ontoPart, "Body", 4.0f},
        {"capsule height", [](engine::test::Harness& t) { t.Get<engine::CapsuleCollider>("Body/Part")->height = 4; },
         &ontoPart, "Body", 3.0f},
        {"capsule lies along x", [](engine::test::Harness& t) { t.Get<engine::CapsuleCollider>("Body/Part")->direction = 0; },
         &ontoPart, "Body", 4.5f},
        {"capsule radius", [](engine::test::Harness& t) { t.Get<engine::CapsuleCollider>("Body/Part")->radius = 1; },
         &ontoPart, "Body", 4.0f},
        {"capsule's parent rises", [](engine::test::Harness& t) { t.Find("Body")->transform().SetLocalPosition({4, 1, 0}); },
         &ontoPart, "Body", 3.0f},
    };
    for (const Step& s : steps) {
        s.change(h);
        RaycastHit hit;
        ASSERT_TRUE(Raycast(h.runtime(), *s.ray, hit)) << s.what;
        EXPECT_EQ(hit.entity->name(), s.hits) << s.what;
        EXPECT_NEAR(hit.distance, s.distance, 1e-3f) << s.what;
    }
}

namespace {

// The bounds check a ray cast makes before the exact test of each shape must never turn away a hit:
// random boxes and capsules, turned and stretched, against rays from near, on and inside their surfaces
// (within the skin too), along the axes and slanted, with distance limits down to none.
TEST(RayBoundsCheck, NeverTurnsAwayAHitOfTheExactTest) {
    using engine::Quaternion;
    using engine::detail::WorldShape;
    std::mt19937 random(26);
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto point = [&](float r) { return Vector3{real(-r, r), real(-r, r), real(-r, r)}; };
    int hits = 0, missesTurnedAway = 0, misses = 0;
    for (int shapeIndex = 0; shapeIndex < 300; ++shapeIndex) {
        Vector3 center = point(20);
        // Every third shape unturned, so that its faces lie on its bounds.
        Quaternion turn = shapeIndex % 3 == 0 ? Quaternion::Identity() : Quaternion::Euler(point(180));
        WorldShape shape = shapeIndex % 2 == 0
                               ? engine::detail::MakeBox(center, turn, {real(0.01f, 5), real(0.01f, 5), real(0.01f, 5)})
                               : engine::detail::MakeCapsule(center, center + turn * Vector3{0, real(0, 4), 0}, real(0.01f, 2));
        for (int r = 0; r < 200; ++r) {
            // Half the rays start on the bounds' surface give or take a skin, the rest anywhere near.
            Vector3 origin = point(30) + center;
            if (r % 2 == 0) {
                origin = Vector3{real(shape.min.x, shape.max.x), real(shape.min.y, shape.max.y), real(shape.min.z, shape.max.z)};
                float skin = real(-2, 2) * engine::detail::kSurfaceSkin;
                if (r % 3 == 0) origin.x = shape.min.x + skin;
                else if (r % 3 == 1) origin.y = shape.max.y + skin;
            }
            // A fifth along an axis, a tenth of them straight at the shape's centre along x.
            Vector3 direction = r % 5 == 0 ? Vector3{0, 0, r % 10 == 0 ? 1.0f : -1.0f} : point(1).Normalized();
            if (r % 10 == 5) {
                origin = {center.x + (r % 20 == 5 ? -40.0f : 40.0f), center.y + real(-0.5f, 0.5f), center.z};
                direction = {r % 20 == 5 ? 1.0f : -1.0f, 0, 0};
            }
            if (direction.SqrMagnitude() == 0) continue;
            Ray ray{origin, direction};
            float maxDistance = r % 7 == 0 ? std::numeric_limits<float>::infinity() : real(0, 60);
            float distance;
            Vector3 normal;
            bool exact = engine::detail::RaycastShape(shape, ray, maxDistance, distance, normal);
            bool may = engine::detail::RayMayHit(shape, ray, maxDistance);
            if (exact) {
                ++hits;
                EXPECT_TRUE(may) << "shape " << shapeIndex << " ray " << r;
            } else {
                ++misses;
                missesTurnedAway += may ? 0 : 1;
            }
        }
    }
    EXPECT_GT(hits, 3000);
    EXPECT_GT(missesTurnedAway, misses / 2) << "the check should spare most misses the exact test";
}

}  // namespace

// Camera projection: screen points to rays and world points to screen points must agree with each
// other for any placement, lens and viewport, split views included.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.hpp"
#include "tests/support/Harness.hpp"

using engine::Camera;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// The camera belongs to the harness's scene, so the returned reference is good only while that
// scene and the entity live. The tag makes it a candidate for Camera::Main, which the tests of
// that choice rely on.
Camera& MakeCamera(engine::test::Harness& h, Vector3 position, Vector3 euler, float fov, Rect rect) {
    engine::Entity& e = h.scene().CreateEntity("Cam");
    e.SetTag("MainCamera");
    e.transform().SetPosition(position);
    e.transform().SetEulerAngles(euler);
    Camera& cam = e.AddComponent<Camera>();
    cam.fieldOfView = fov;
    cam.rect = rect;
    return cam;
}

// Takes away the part of the offset that runs along the ray and measures what is left. The
// direction must have length 1. With the ray going from the origin along z, the point (3, 4, 7)
// leaves (3, 4, 0), a distance of 5. A point behind the origin is measured against the extended
// line.
float DistanceToRay(const engine::Ray& ray, Vector3 p) {
    Vector3 d = p - ray.origin;
    return (d - ray.direction * engine::Dot(d, ray.direction)).Magnitude();
}

}  // namespace

TEST(Camera, ScreenPointToRayAndWorldToScreenPointAgree) {
    struct Case {
        const char* name;
        Vector3 position, euler;
        float fov;
        Rect rect;
        bool landscape;
    } cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1}, false},
        {"looking down at the island", {0, 3.5f, -6}, {25, 10, 0}, 40, {0, 0, 1, 1}, false},
        {"turned and rolled", {2, -1, 4}, {-15, 200, 30}, 75, {0, 0, 1, 1}, true},
        {"split view, main half", {0, 1, -10}, {5, 0, 0}, 60, {0.5f, 0, 1, 1}, false},
        {"split view, sub strip", {0, 1, -10}, {5, 0, 0}, 60, {0, 0, 0.3f, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case keeps the landscape orientation and the previous camera
        // out of the next one.
        engine::test::Harness h;
        if (c.landscape) h.runtime().app().SetOrientation(engine::ScreenOrientation::LandscapeLeft);
        Camera& cam = MakeCamera(h, c.position, c.euler, c.fov, c.rect);
        Rect px = cam.PixelRect();
        // The fractions reach close to the edges of the viewport, where an error in the lens or
        // aspect grows largest, and are uneven so that a mirrored axis cannot pass.
        for (float fx : {0.02f, 0.3f, 0.5f, 0.97f})
            for (float fy : {0.05f, 0.5f, 0.9f}) {
                // Screen points count from the corner of the whole screen, so the viewport's own
                // corner has to be added. In the main half of the split view, x starts at 540 and
                // not at 0.
                Vector2 screen{px.x + fx * px.width, px.y + fy * px.height};
                engine::Ray ray = cam.ScreenPointToRay(screen);
                for (float d : {0.5f, 7.5f, 40.0f}) {
                    Vector3 world = ray.GetPoint(d);
                    Vector3 back = cam.WorldToScreenPoint(world);
                    EXPECT_NEAR(back.x, screen.x, 0.05f);
                    EXPECT_NEAR(back.y, screen.y, 0.05f);
                    // The z of a screen point is the depth along the camera's forward axis, not
                    // the distance along the ray: 7.5 units along a ray 30 degrees off the axis
                    // are about 6.5 deep. The tolerance grows with the distance, as float error
                    // does.
                    EXPECT_NEAR(back.z, engine::Dot(world - c.position, cam.forward()), 1e-3f * d);
                    EXPECT_GT(back.z, 0);
                }
            }
        // The other way round: a world point in view projects to a screen point whose ray passes through it.
        for (Vector3 offset : {Vector3{0.3f, -0.2f, 6}, Vector3{-1, 1.5f, 12}, Vector3{0, 0, 3}}) {
            // The offsets are given in the camera's own axes and turned into the world, so their
            // positive z keeps each point in front of the camera however it is turned.
            Vector3 world = c.position + engine::Quaternion::Euler(c.euler) * offset;
            Vector3 s = cam.WorldToScreenPoint(world);
            EXPECT_LT(DistanceToRay(cam.ScreenPointToRay({s.x, s.y}), world), 1e-3f);
        }
    }
}

TEST(Camera, ProjectsOntoTheViewportItIsGiven) {
    engine::test::Harness h;
    Camera& cam = MakeCamera(h, {0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1});
    // Half the height seen at depth 10 with a 60 degree lens: 10 * tan(30 degrees), about 5.77. A
    // point that high must land on the upper edge, y = 1920, as screen y grows upwards.
    float top = 10 * std::tan(30 * engine::kDeg2Rad);
    Vector3 centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, top, 10}).y, 1920, 0.01f);
    // The field of view is vertical, so the half width is the half height times the aspect, about
    // 3.25 on the 1080 by 1920 screen.
    EXPECT_NEAR(cam.WorldToScreenPoint({top * 1080.0f / 1920.0f, 0, 10}).x, 1080, 0.01f);

    // The split view: the main camera starts at w and is clipped by the right edge.
    cam.rect = {0.5f, 0, 1, 1};
    // A width of 1 starting at 0.5 would end at 1.5, so 0.5 is cut off. In pixels that is 540 wide
    // from x = 540, with its centre at 540 + 270 = 810.
    EXPECT_EQ(cam.ClippedRect(), (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(cam.PixelRect(), (Rect{540, 0, 540, 1920}));
    centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 810, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    // A sub camera of width 0 is shown nowhere.
    cam.rect = {0, 0, 0, 1};
    EXPECT_EQ(cam.PixelRect().width, 0);
}

TEST(Camera, ForwardFollowsTheTurnAndMainPrefersTheTag) {
    engine::test::Harness h;
    // Created first and left untagged, so a choice by order of creation alone would return this
    // camera in place of the tagged one.
    engine::Entity& other = h.scene().CreateEntity("Other");
    other.AddComponent<Camera>();
    Camera& cam = MakeCamera(h, {0, 0, 0}, {0, 90, 0}, 60, {0, 0, 1, 1});
    // A turn of 90 degrees about the up axis carries forward from +z to +x.
    EXPECT_NEAR(cam.forward().x, 1, 1e-5f);
    EXPECT_NEAR(cam.forward().z, 0, 1e-5f);
    EXPECT_EQ(Camera::Main(h.runtime()), &cam);
    cam.entity().SetActive(false);
    // With the tagged camera's entity inactive, an active camera without the tag is accepted.
    EXPECT_EQ(Camera::Main(h.runtime()), other.GetComponent<Camera>());
}

TEST(Camera, MainFollowsEachChangeOfTheScene) {
    // Asked after every change, so that an answer kept from before one would show.
    engine::test::Harness h;
    engine::Entity& first = h.scene().CreateEntity("First");
    Camera& plain = first.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(h.runtime()), &plain);
    Camera& tagged = MakeCamera(h, {0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1});
    EXPECT_EQ(Camera::Main(h.runtime()), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(h.runtime()), &plain);
    tagged.SetEnabled(true);
    EXPECT_EQ(Camera::Main(h.runtime()), &tagged);
    tagged.entity().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(h.runtime()), &plain);
    // The answer stays the same but its reason changes: this camera now wins by its tag, the other
    // having lost its own.
    first.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(h.runtime()), &plain);
    engine::Entity& holder = h.scene().CreateEntity("Holder");
    holder.SetActive(false);
    // The entity stays active itself but hangs below an inactive parent, so its camera no longer
    // counts, tag or not. The untagged one is the only candidate left.
    first.SetParent(&holder);
    EXPECT_EQ(Camera::Main(h.runtime()), &tagged);
    h.scene().Destroy(tagged.entity());
    // The frame lets the destruction run its course. The reference to the destroyed camera must
    // not be used from here on.
    h.Frame();
    // The one remaining camera still sits below the inactive holder, so there is none to return.
    EXPECT_EQ(Camera::Main(h.runtime()), nullptr);
    holder.SetActive(true);
    EXPECT_EQ(Camera::Main(h.runtime()), &plain);
}

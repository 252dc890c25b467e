// Cameras and markers as a player sees them: the story camera following the character, the split view
// sliding in to the left half and back, a marker that hides behind the camera, and labels over the
// character on every kind of canvas.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/exploration/ObjectMarker.hpp"
#include "tests/game/exploration/ExplorationFixture.hpp"

using engine::Rect;
using engine::Vector3;
using engine::test::Harness;
using explorationtest::Fixture;

namespace {

// Each test gets a new object of this class, and with it a new harness and a freshly loaded scene,
// so moved objects and open views don't carry over.
class Cameras : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the accessors below can
    // dereference what they look up.
    void SetUp() override { ASSERT_TRUE(h.LoadText(Fixture("cameras.json"), "cameras.json")); }
    engine::Camera& main() { return *h.Get<engine::Camera>("MainCamera"); }
    engine::Camera& sub() { return *h.Get<engine::Camera>("Rig/SubCamera"); }
    // Reads the object's own flag, so an inactive parent does not show here.
    bool active(const char* path) { return h.Find(path)->activeSelf(); }
    // The result is in screen pixels, the same space as Projected, so the two can be compared
    // directly.
    engine::Vector2 ScreenCentre(const char* path) {
        Rect r = h.Get<engine::RectTransform>(path)->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Goes through the main camera and drops the depth, so the result alone does not tell whether
    // the point is in front.
    engine::Vector2 Projected(Vector3 world) {
        Vector3 p = main().WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Harness h{game::RegisterAllTypes};
};

TEST_F(Cameras, StoryCameraKeepsItsOffsetFromTheCharacter) {
    h.Frame();
    h.Find("Player")->transform().SetPosition({3, 0, 2});
    h.Frame();
    // The camera begins at (0, 1.5, -10) with the character at the origin. Moving the character by
    // (3, 0, 2) must move it by the same amount, to (3, 1.5, -8), within one frame.
    EXPECT_EQ(h.Find("MainCamera")->transform().position(), (Vector3{3, 1.5f, -8}));
}

TEST_F(Cameras, SplitViewSlidesToExactlyTheLeftHalfAFrameAStepAndBack) {
    h.Frame();
    EXPECT_FALSE(active("Rig/SubCamera"));
    EXPECT_TRUE(active("SayCanvas"));
    EXPECT_FALSE(active("SayCanvasSub"));

    h.Input("0.5 tap UI/SplitButton");
    std::vector<float> widths;
    h.RunUntil(0.5);
    // The width is read before the frame advances, so the first reading belongs to the frame of
    // the tap and the fifth comes four frames later. One more frame runs after the last reading,
    // so the checks below also show that the slide stops at its end.
    for (int i = 0; i < 5; ++i, h.Frame()) widths.push_back(sub().rect.width);
    // Vectors of floats compare exactly, so rounding error built up over the steps would fail
    // here.
    EXPECT_EQ(widths, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_EQ(sub().ClippedRect(), (Rect{0, 0, 0.5f, 1}));
    EXPECT_EQ(main().ClippedRect(), (Rect{0.5f, 0, 0.5f, 1})) << "the main camera keeps the right half";
    EXPECT_TRUE(active("Rig/SubCamera"));
    EXPECT_FALSE(active("SayCanvas"));
    EXPECT_TRUE(active("SayCanvasSub"));

    h.Input("1 tap UI/BackButton");
    // The five widths of the way in must go first, or the comparison below would see ten.
    widths.clear();
    h.RunUntil(1);
    for (int i = 0; i < 5; ++i, h.Frame()) widths.push_back(sub().rect.width);
    // The first step back is taken in the tap's own frame, so the list starts at 0.4 and not at
    // 0.5.
    EXPECT_EQ(widths, (std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f, 0.0f}));
    EXPECT_EQ(main().ClippedRect(), (Rect{0, 0, 1, 1}));
    EXPECT_FALSE(active("Rig/SubCamera"));
    EXPECT_TRUE(active("SayCanvas"));
    EXPECT_FALSE(active("SayCanvasSub"));
}

TEST_F(Cameras, MarkerHidesWhileItsTargetIsBehindTheCameraAndComesBackWhereItNowShows) {
    struct Step {
        Vector3 buoy;
        bool shown;
    };
    const Step steps[] = {
        {{0, 0, 5}, true},
        {{1, 0, -20}, false},  // behind
        {{3, 0, -10}, false},  // level with the camera: the dot product is 0
        {{2, 1, 6}, true},     // back in front, somewhere else
    };
    h.Frame();
    // The camera stands at z -10 looking along +z. A buoy at z -20 gives a negative dot product
    // and one at z -10 gives 0, and both must hide the marker.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.buoy.x << ", " << s.buoy.y << ", " << s.buoy.z);
        h.Find("Buoy")->transform().SetPosition(s.buoy);
        h.Frame();
        EXPECT_EQ(active("UI/Markers/Marker"), s.shown) << "in the very frame it moved";
        if (!s.shown) continue;
        // The marker sits one unit above its target: for the buoy at (0, 0, 5) the point compared
        // is (0, 1, 5).
        engine::Vector2 at = ScreenCentre("UI/Markers/Marker"), want = Projected(s.buoy + Vector3{0, 1, 0});
        EXPECT_NEAR(at.x, want.x, 1e-2);
        EXPECT_NEAR(at.y, want.y, 1e-2);
    }
}

TEST_F(Cameras, MarkerInitializedWithoutACameraUsesTheMainOneAndPlacesAtOnce) {
    h.Frame();
    auto& marker = *h.Get<game::ObjectMarker>("MarkerDriver");
    // No frame runs between this call and the reading below, so the placement has to happen inside
    // Initialize.
    marker.Initialize(h.Find("Rock")->transform(), nullptr);
    engine::Vector2 at = ScreenCentre("UI/Markers/Marker"), want = Projected({-2, 1, 8});
    EXPECT_NEAR(at.x, want.x, 1e-2);
    EXPECT_NEAR(at.y, want.y, 1e-2);
    EXPECT_LT(at.x, 540) << "the rock lies left of the view's centre";
}

TEST_F(Cameras, LabelOverTheCharacterAtTheOriginSitsOverTheWorldPointAboveIt) {
    h.Frame(2);
    // The camera looks straight along +z from (0, 1.5, -10): (0, 1.5, 0) is the middle of the screen.
    for (const char* label : {"UI/Label", "CameraUI/Label"}) {
        SCOPED_TRACE(label);
        engine::Vector2 at = ScreenCentre(label);
        EXPECT_NEAR(at.x, 540, 0.05);
        EXPECT_NEAR(at.y, 960, 0.05);
    }
    // On this canvas the label's position is itself in pixels, with z at 0.
    EXPECT_EQ(h.Find("UI/Label")->transform().position(), (Vector3{540, 960, 0}));

    h.Find("Player")->transform().SetPosition({1, 0, 0});
    // With the camera following, it would shift by the same 1 in x and the label would stay in the
    // middle. Disabling this component holds the camera still, so the label has to move.
    h.Find("MainCamera")->GetComponentByTypeName("CameraManager")->SetEnabled(false);
    h.Frame();
    engine::Vector2 moved = ScreenCentre("UI/Label"), want = Projected({1, 1.5f, 0});
    EXPECT_NEAR(moved.x, want.x, 0.05);
    // Rules out a label and a projection that agree only because both stayed at the centre.
    EXPECT_GT(moved.x, 540);

    // On a world canvas the label only turns to face the camera.
    const engine::Transform& world = h.Find("WorldUI/Label")->transform();
    Vector3 toCamera = (h.Find("MainCamera")->transform().position() - world.position()).Normalized();
    // Both vectors have length 1, so the dot product is the cosine of the angle between them, and
    // 0.999 allows roughly 2.5 degrees. The label's forward axis points towards the camera, not
    // away from it.
    EXPECT_GT(engine::Dot(world.forward(), toCamera), 0.999f);
}

}  // namespace

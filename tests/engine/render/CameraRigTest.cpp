// Camera rigs: the main camera blends to the live rig over its blend time, follows it, and returns home.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/CameraRig.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/render/RenderWorld.hpp"
#include "tests/support/Harness.hpp"

using engine::BlendEasing;
using engine::Vector3;
using engine::test::Harness;

namespace {

// The camera's home is (0, 1, -10) looking ahead; the sky rig looks up from (0, 5, 0) with a narrow lens.
constexpr const char* kScene = R"({
  "assets": {"profile:main": {"depthOfField": {"mode": "bokeh", "focusDistance": 10}},
             "profile:sky": {"depthOfField": {"mode": "off", "focusDistance": 80}}},
  "entities": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -10]},
     "components": [{"type": "Camera"}]},
    {"name": "Volume", "components": [{"type": "PostProcessVolume", "fields": {"profile": "profile:main"}}]},
    {"name": "SkyRig", "active": false, "transform": {"position": [0, 5, 0], "rotation": [-30, 0, 0]},
     "components": [{"type": "CameraRig", "fields": {"priority": 10, "blendTime": 1, "blendEasing": "linear", "fieldOfView": 40}},
                    {"type": "CameraRigPostProcessing", "fields": {"profile": "profile:sky"}}]},
    {"name": "FishingRig", "active": false, "transform": {"position": [6, 1, 2]},
     "components": [{"type": "CameraRig", "fields": {"priority": 20, "blendTime": 0.5, "blendEasing": "cut"}}]},
    {"name": "BirdRig", "active": false, "transform": {"position": [-6, 1, 2]},
     "components": [{"type": "CameraRig", "fields": {"priority": 10, "blendTime": 0, "blendEasing": "linear"}}]}]})";

// Compares each component within 1e-4, since a blended position carries rounding. These are EXPECT
// checks, so a miss on one axis still reports the others and the test runs on; the label says
// which moment failed.
void ExpectNear(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

}  // namespace

TEST(CameraRig, MainCameraBlendsToTheRigFollowsItAndReturnsHome) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kScene));
    engine::Camera* cam = h.Get<engine::Camera>("Main Camera");
    engine::Entity* rig = h.Find("SkyRig");
    // A frame with no rig active comes first, so the blend has a settled camera to start from.
    h.Frame();
    rig->SetActive(true);
    // The frame that first sees the rig active starts the blend at weight 0, so the camera has not
    // moved yet. Every count of frames below has to allow for this one.
    h.Frame();
    ExpectNear(cam->transform().position(), {0, 1, -10}, "the blend starts where the camera stands");
    // 15 frames make 0.5 s at the harness's 30 frames a second. Halfway from (0, 1, -10) to (0, 5,
    // 0) is (0, 3, -5).
    h.Frame(15);
    ExpectNear(cam->transform().position(), {0, 3, -5}, "halfway after 0.5 s of a 1 s linear blend");
    // The lens blends with the same weight as the position: halfway from the camera's 60 degrees
    // to the rig's 40 is 50.
    EXPECT_NEAR(cam->fieldOfView, 50, 1e-3f);
    h.Frame(15);
    ExpectNear(cam->transform().position(), {0, 5, 0}, "on the rig after 1 s");
    ExpectNear(cam->forward(), rig->transform().forward(), "looking where the rig looks");
    EXPECT_NEAR(cam->fieldOfView, 40, 1e-4f);

    rig->transform().SetPosition({1, 5, 0});
    // With the blend finished there is no lag: one frame is enough to carry the camera to the
    // moved rig.
    h.Frame();
    ExpectNear(cam->transform().position(), {1, 5, 0}, "following the rig");

    rig->SetActive(false);
    // One frame starts the way back and 15 more cover half of the rig's 1 s. The blend leaves from
    // the rig's moved position, so halfway from (1, 5, 0) to (0, 1, -10) is (0.5, 3, -5).
    h.Frame(16);
    ExpectNear(cam->transform().position(), {0.5f, 3, -5}, "halfway home");
    h.Frame(15);
    ExpectNear(cam->transform().position(), {0, 1, -10}, "home again");
    EXPECT_NEAR(cam->fieldOfView, 60, 1e-4f);
    ExpectNear(cam->forward(), {0, 0, 1}, "facing as before");

    // At home the camera is left to other code again.
    cam->transform().SetPosition({3, 1, -10});
    // Several frames pass, so that a rig system still writing the home position would pull the
    // camera back and show here.
    h.Frame(5);
    ExpectNear(cam->transform().position(), {3, 1, -10}, "moved by the game");
}

TEST(CameraRig, TheHighestPriorityWinsAndTiesGoToTheLastActivated) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kScene));
    engine::Camera* cam = h.Get<engine::Camera>("Main Camera");
    // The fishing rig (priority 20) is activated before the sky rig (priority 10), so the order of
    // activation alone would pick the sky rig. Priority has to be compared first.
    h.Find("FishingRig")->SetActive(true);
    h.Find("SkyRig")->SetActive(true);
    // The fishing rig has a blend time of 0.5 s, but its "cut" easing gives full weight at time 0,
    // so a single frame suffices.
    h.Frame();
    ExpectNear(cam->transform().position(), {6, 1, 2}, "a cut reaches the rig in the frame it goes live");

    h.Find("FishingRig")->SetActive(false);
    h.Find("BirdRig")->SetActive(true);  // same priority as the sky rig, activated later, blend time 0
    h.Frame();
    ExpectNear(cam->transform().position(), {-6, 1, 2}, "the later of two equal rigs");

    h.Find("BirdRig")->SetActive(false);
    // The sky rig was active all along and becomes live again without a new activation. One frame
    // starts the blend and 30 cover its 1 s.
    h.Frame(31);
    ExpectNear(cam->transform().position(), {0, 5, 0}, "the remaining rig");
    h.Find("SkyRig")->SetActive(false);
    // Three rigs have held the camera by now. Home must still be the place recorded before the
    // first of them; if it were taken again at each change of rig, the camera would end at a rig's
    // position such as (-6, 1, 2).
    h.Frame(31);
    ExpectNear(cam->transform().position(), {0, 1, -10}, "home from where the first rig took over");
}

// The live rig is chosen from the rigs that reported themselves active: disabling the component, destroying
// the entity and loading another scene must each take a rig out of the running.
TEST(CameraRig, DisabledDestroyedAndUnloadedRigsLeaveTheRunning) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kScene));
    engine::Camera* cam = h.Get<engine::Camera>("Main Camera");
    h.Find("FishingRig")->SetActive(true);
    h.Find("BirdRig")->SetActive(true);
    // The bird rig was activated later, but its priority of 10 loses to 20.
    h.Frame();
    ExpectNear(cam->transform().position(), {6, 1, 2}, "the higher of two rigs");

    // Only the component is switched off and its entity stays active, so the choice must heed both
    // states. The bird rig's blend time of 0 lets one frame show the change.
    h.Get<engine::CameraRig>("FishingRig")->SetEnabled(false);
    h.Frame();
    ExpectNear(cam->transform().position(), {-6, 1, 2}, "a disabled rig gives way");
    h.Get<engine::CameraRig>("FishingRig")->SetEnabled(true);
    h.Frame();
    ExpectNear(cam->transform().position(), {6, 1, 2}, "and takes over again when enabled");

    h.runtime().scene().Destroy(*h.Find("FishingRig"));
    h.Frame(2);
    ExpectNear(cam->transform().position(), {-6, 1, 2}, "a destroyed rig gives way");

    // The bird rig is live when the scene is loaded again, and all rigs in the fresh scene start
    // inactive. A pointer kept to the old rig would show as a live rig here. The camera pointer
    // taken above belongs to the old scene and must not be used after this.
    ASSERT_TRUE(h.LoadText(kScene));
    h.Frame();
    EXPECT_EQ(h.runtime().system<engine::RenderWorld>().cameraRigs().liveRig(), nullptr)
        << "the old scene's rig is gone with it";
}

TEST(CameraRig, TheLiveRigsProfileDrawsTheMainView) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kScene));
    h.Frame();
    // Checked with ASSERT because the next line dereferences the view.
    ASSERT_NE(engine::BuildRenderList(h.runtime()).mainView(), nullptr);
    EXPECT_EQ(engine::BuildRenderList(h.runtime()).mainView()->depthOfField.mode, engine::DepthOfFieldMode::Bokeh);
    h.Find("SkyRig")->SetActive(true);
    // One frame is enough: the position blend is still at its start, yet the rig's profile already
    // applies in full, with a focus distance of 80 and no mixture with the volume's 10.
    h.Frame();
    engine::DepthOfField dof = engine::BuildRenderList(h.runtime()).mainView()->depthOfField;
    EXPECT_EQ(dof.mode, engine::DepthOfFieldMode::Off);
    EXPECT_FLOAT_EQ(dof.focusDistance, 80);
    // This rig outranks the sky rig, which stays active. The focus distance must return to the
    // volume's 10, not stay at the 80 of a rig that is no longer live.
    h.Find("FishingRig")->SetActive(true);  // no profile of its own: the scene's volume
    h.Frame();
    EXPECT_FLOAT_EQ(engine::BuildRenderList(h.runtime()).mainView()->depthOfField.focusDistance, 10);
}

// The quadratic cases follow from squaring: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad
// is 2 * 0.25 * 0.25 = 0.125 at 0.25 and, mirrored, 1 - 0.125 = 0.875 at 0.75. Cut gives 1 even at
// 0, which is what lets a cut land in its first frame.
TEST(CameraRig, BlendEasings) {
    struct Case {
        BlendEasing easing;
        float t, want;
    } cases[] = {{BlendEasing::Linear, 0.25f, 0.25f},   {BlendEasing::InQuad, 0.5f, 0.25f},
                 {BlendEasing::OutQuad, 0.5f, 0.75f},   {BlendEasing::InOutQuad, 0.25f, 0.125f},
                 {BlendEasing::InOutQuad, 0.75f, 0.875f}, {BlendEasing::Cut, 0.0f, 1.0f},
                 {BlendEasing::InOutQuad, 1.0f, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(engine::EaseBlend(c.easing, c.t), c.want) << c.t;
}

// The rigs are kept in a list by the rigs themselves: a disabled rig, or one whose entity is destroyed,
// must leave it, and one enabled again must come back.
TEST(CameraRig, DisabledAndDestroyedRigsLetTheCameraGo) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kScene));
    engine::Camera* cam = h.Get<engine::Camera>("Main Camera");
    h.Find("FishingRig")->SetActive(true);
    h.Find("BirdRig")->SetActive(true);
    h.Frame();
    ExpectNear(cam->transform().position(), {6, 1, 2}, "the higher priority");
    h.Get<engine::CameraRig>("FishingRig")->SetEnabled(false);
    h.Frame();
    ExpectNear(cam->transform().position(), {-6, 1, 2}, "a disabled rig is not live");
    h.Get<engine::CameraRig>("FishingRig")->SetEnabled(true);
    h.Frame();
    ExpectNear(cam->transform().position(), {6, 1, 2}, "enabled again");
    // Both rigs go before the next frame, so the camera must not pass to the bird rig on the way.
    // Neither rig asks for a gradual blend, so two frames are enough to be home.
    h.runtime().scene().Destroy(*h.Find("FishingRig"));
    h.runtime().scene().Destroy(*h.Find("BirdRig"));
    h.Frame(2);
    ExpectNear(cam->transform().position(), {0, 1, -10}, "home once both are gone");
}

// Camera focus: depth of field on all five profiles at once, safe while the scene is still being
// created, and the switch between the avatar view and the sky view.
#include <gtest/gtest.h>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/GameTypes.hpp"
#include "game/interaction/DofController.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::DepthOfFieldMode;
using engine::test::Harness;

// Switches the depth-of-field toggle on at creation, before the camera focus has woken, as loading the
// saved "DofSetting" does.
class SavedToggle : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    void Awake() override {
        if (toggle) toggle->SetIsOn(true);
    }
};

void Register(engine::TypeRegistry& r) {
    game::RegisterAllTypes(r);
    r.Add<SavedToggle>("SavedToggle").Field("toggle", &SavedToggle::toggle);
}

struct FocusFixture : ::testing::Test {
    Harness h{Register};
    game::DofController* focus = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.LoadFile(engine::test::FixturePath("game/interaction/fixtures/scenes/focus.json")));
        focus = h.Get<game::DofController>("Game/Focus");
        ASSERT_NE(focus, nullptr);
    }

    // Every one of the five effects is in `mode`.
    void ExpectAll(DepthOfFieldMode mode) {
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(focus->Effect(i), nullptr) << "effect " << i;
            EXPECT_EQ(focus->Effect(i)->mode, mode) << "effect " << i;
        }
    }
    bool Active(const char* path) { return h.Find(path)->activeSelf(); }
};

TEST_F(FocusFixture, TheToggleSetDuringCreationReachesTheEffectsAndStartAppliesItAgain) {
    // Loaded, not a frame run: the toggle's listener has already switched all five.
    EXPECT_EQ(h.log().Count("DofON"), 1);
    ExpectAll(DepthOfFieldMode::Bokeh);
    EXPECT_EQ(h.Find("Game/Volume")->GetComponent<engine::PostProcessVolume>()->profile->depthOfField()->mode,
              DepthOfFieldMode::Bokeh);
    h.Frame();  // the volume settings' start: on again, which logs again and changes nothing
    EXPECT_EQ(h.log().Count("DofON"), 2);
    ExpectAll(DepthOfFieldMode::Bokeh);

    h.Get<engine::Toggle>("UI/ToggleDof")->SetIsOn(false);
    EXPECT_EQ(h.log().Count("DofOFF"), 1);
    ExpectAll(DepthOfFieldMode::Off);
}

TEST_F(FocusFixture, ViewPlayerInTheAvatarViewChangesNothing) {
    h.Frame();
    // With the button shown, even a sky camera that is somehow on stays on.
    h.Find("Game/SkyCamera")->SetActive(true);
    focus->ViewPlayer();
    EXPECT_TRUE(Active("Game/SkyCamera"));
    EXPECT_TRUE(Active("UI/ButtonS"));

    focus->ViewSky();
    EXPECT_TRUE(Active("Game/SkyCamera"));
    EXPECT_FALSE(Active("UI/ButtonS"));
    focus->ViewPlayer();
    EXPECT_FALSE(Active("Game/SkyCamera"));
    EXPECT_TRUE(Active("UI/ButtonS"));
}

TEST_F(FocusFixture, NeitherViewSwitchesWhilePanelsMove) {
    h.Frame();
    game::DofController::UIMovingNow = true;
    focus->ViewSky();
    EXPECT_FALSE(Active("Game/SkyCamera"));
    EXPECT_TRUE(Active("UI/ButtonS"));
    game::DofController::UIMovingNow = false;
    focus->ViewSky();
    game::DofController::UIMovingNow = true;
    focus->ViewPlayer();
    EXPECT_TRUE(Active("Game/SkyCamera"));
}

TEST(FocusFaults, AProfileWithoutTheEffectIsNamedAndTheOthersStillSwitch) {
    Harness h{Register};
    ASSERT_TRUE(h.LoadText(R"({"assets": {"profile:main": {"depthOfField": {"mode": "off"}}, "profile:bare": {}},
      "entities": [
        {"name": "Volume", "components": [{"type": "PostProcessVolume", "fields": {"profile": "profile:main"}}]},
        {"name": "Sky", "components": [{"type": "CameraRigPostProcessing", "fields": {"profile": "profile:bare"}}]},
        {"name": "Focus", "components": [{"type": "DofController", "fields": {"volume": "@Volume", "volumeSky": "@Sky"}}]}]})"));
    EXPECT_TRUE(h.log().Contains("DofController on 'Focus': volumeSky has no depth-of-field effect"));
    auto* focus = h.Get<game::DofController>("Focus");
    focus->DofON();
    EXPECT_EQ(focus->Effect(0)->mode, DepthOfFieldMode::Bokeh);
    EXPECT_EQ(focus->Effect(1), nullptr);
    EXPECT_TRUE(h.log().Contains("DofON"));
}

}  // namespace

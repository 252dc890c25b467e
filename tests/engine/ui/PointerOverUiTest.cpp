// What a pointer press hits: the topmost raycast target over the live canvases by sorting order, with
// canvas groups gating presses (interactable) and hits (blocks raycasts), and the pointer-over-UI test
// that keeps taps on the UI from reaching the scene.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiProbe.hpp"

namespace engine::test {
namespace {

std::string Button(const std::string& name, float w, float h) {
    return fmt::format(R"({{"name": "{0}", "components": [
        {{"type": "RectTransform", "fields": {{"sizeDelta": [{1}, {2}]}}}}, {{"type": "Image"}},
        {{"type": "Button", "fields": {{"onClick": [{{"target": "@Probe", "call": "UiProbe.Say", "arg": "click {0}"}}]}}}}]}})",
                       name, w, h);
}

// A full-screen button on a low overlay, a 400 px one in the middle of a higher overlay inside a canvas
// group, and a camera canvas with the highest sorting order, which still lies below every overlay.
std::string Scene() {
    return R"({"entities": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Cam", "components": [{"type": "Camera"}]},
      {"name": "Behind", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": "@Cam",
                                                                      "planeDistance": 5, "sortingOrder": 100}}],
       "children": [)" + Button("Far", 1080, 1920) + R"(]},
      {"name": "Low", "components": [{"type": "Canvas", "fields": {"sortingOrder": 0}}], "children": [)" +
           Button("Under", 1080, 1920) + R"(]},
      {"name": "High", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "CanvasGroup"}],
         "children": [)" + Button("Over", 400, 400) + R"(]}]},
      {"name": "Probe", "components": [{"type": "UiProbe"}]}
    ]})";
}

struct PointerFixture : ::testing::Test {
    Harness h{UiProbe::Register};
    UiSystem* ui = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(Scene()));
        ui = &h.runtime().system<UiSystem>();
        h.Frame();
    }
    // Taps a reference-pixel point and returns what the log says was clicked.
    std::vector<std::string> TapAt(float x, float y) {
        h.log().Clear();
        h.Input(fmt::format("{} tap-screen {} {}", h.now() + 0.05, x, y));
        h.Frame(3);
        return h.log().lines();
    }
    using Lines = std::vector<std::string>;
};

TEST_F(PointerFixture, TheHigherSortingOrderTakesThePressWhereCanvasesOverlap) {
    EXPECT_EQ(TapAt(540, 960), Lines{"click Over"});
    EXPECT_EQ(TapAt(100, 100), Lines{"click Under"});
    h.Get<Canvas>("High")->SetSortingOrder(-1);
    EXPECT_EQ(TapAt(540, 960), Lines{"click Under"});
}

TEST_F(PointerFixture, ANonInteractableGroupSwallowsThePressButStillCountsAsUi) {
    h.Get<CanvasGroup>("High/Panel")->interactable = false;
    EXPECT_EQ(TapAt(540, 960), Lines{});
    EXPECT_TRUE(ui->IsPointerOverUI({540, 960}));
    EXPECT_EQ(ui->RaycastTopmost({540, 960})->entity().name(), "Over");
}

TEST_F(PointerFixture, AGroupThatDoesNotBlockRaycastsLetsThePressThrough) {
    h.Get<CanvasGroup>("High/Panel")->blocksRaycasts = false;
    EXPECT_EQ(TapAt(540, 960), Lines{"click Under"});
}

TEST_F(PointerFixture, CameraCanvasesLieBelowOverlaysWhateverTheirSortingOrder) {
    h.Find("Low")->SetActive(false);
    h.Get<Canvas>("High")->SetEnabled(false);
    EXPECT_EQ(TapAt(540, 960), Lines{"click Far"});
    h.Find("Behind")->SetActive(false);
    EXPECT_FALSE(ui->IsPointerOverUI({540, 960}));
}

TEST_F(PointerFixture, InvisibleGraphicsStillBlockButDisabledOnesAndNonTargetsDoNot) {
    h.Find("Behind")->SetActive(false);
    auto* under = h.Get<Image>("Low/Under");
    under->SetAlpha(0);  // a touch blocker is an invisible panel
    EXPECT_TRUE(ui->IsPointerOverUI({100, 100}));
    under->raycastTarget = false;
    EXPECT_FALSE(ui->IsPointerOverUI({100, 100}));
    under->raycastTarget = true;
    under->SetEnabled(false);
    EXPECT_FALSE(ui->IsPointerOverUI({100, 100}));
}

TEST_F(PointerFixture, TheInputLayerAsksTheUiForEachTouch) {
    h.Find("Behind")->SetActive(false);
    h.Find("Low")->SetActive(false);
    Input& in = h.runtime().input();
    in.PointerDown({540, 960}, 0);
    in.PointerDown({100, 100}, 1);
    h.Frame();
    EXPECT_TRUE(in.IsPointerOverUI(0));
    EXPECT_FALSE(in.IsPointerOverUI(1));
    EXPECT_TRUE(in.IsPointerOverUI());  // the primary pointer is touch 0
}

// Asks, in its Update after the event system's, what the tap dispatch asks: is the new touch over the UI?
class TapAsker : public Component {
public:
    void Update() override {
        Input& in = runtime().input();
        if (in.PointerWentDown()) Log(in.IsPointerOverUI(in.GetTouch(0).fingerId) ? "over the UI" : "into the scene");
    }
    void Hide(EntityRef e) {
        if (e) e->SetActive(false);
    }
    static void Register(TypeRegistry& r) { r.Add<TapAsker>("TapAsker").Op("Hide", &TapAsker::Hide); }
};

// One raycast a touch: the press and the pointer-over-UI test share it, so a button that hides itself
// when pressed still keeps its tap from the scene, and a held touch casts nothing more.
TEST(TouchHit, ThePressAndThePointerOverUiTestShareOneRaycast) {
    Harness h([](TypeRegistry& r) {
        UiProbe::Register(r);
        TapAsker::Register(r);
    });
    ASSERT_TRUE(h.LoadText(R"({"entities": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Close", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 400]}}, {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [{"target": "@Asker", "call": "TapAsker.Hide", "arg": "@Canvas/Close"}]}}]}]},
      {"name": "Asker", "components": [{"type": "TapAsker"}]}]})"));
    h.Frame();
    auto& ui = h.runtime().system<UiSystem>();
    std::uint64_t before = ui.raycastsRun();
    h.runtime().input().PointerDown({540, 960});
    h.Frame(4);  // held all the while
    h.runtime().input().PointerUp();
    h.Frame();
    EXPECT_FALSE(h.Find("Canvas/Close")->activeSelf());  // pressed
    EXPECT_EQ(h.log().lines(), std::vector<std::string>{"over the UI"});
    EXPECT_EQ(ui.raycastsRun() - before, 1u);
    EXPECT_EQ(ui.RaycastTopmost({540, 960}), nullptr);  // a cast of its own sees the button gone
}

// Canvases of one sorting order keep their scene order (the later one above) however late each one
// wakes: first shown when the scene loads or only when it is activated.
TEST(TouchHit, CanvasesOfOneSortingOrderStayInSceneOrderWhicheverWakesFirst) {
    for (bool firstWakesLate : {true, false}) {
        SCOPED_TRACE(firstWakesLate ? "the earlier canvas wakes late" : "the later canvas wakes late");
        Harness h{UiProbe::Register};
        auto canvas = [](const char* name, const char* button, bool active) {
            return fmt::format(R"({{"name": "{}", "active": {}, "components": [{{"type": "Canvas"}}], "children": [{}]}})",
                               name, active ? "true" : "false", Button(button, 1080, 1920));
        };
        ASSERT_TRUE(h.LoadText(R"({"entities": [
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
          {"name": "Group", "children": [)" + canvas("First", "A", !firstWakesLate) + R"(]},
          )" + canvas("Second", "B", firstWakesLate) + R"(,
          {"name": "Probe", "components": [{"type": "UiProbe"}]}]})"));
        h.Frame();
        auto tap = [&h] {
            h.log().Clear();
            h.Input(fmt::format("{} tap-screen 540 960", h.now() + 0.05));
            h.Frame(3);
            return h.log().lines();
        };
        EXPECT_EQ(tap(), std::vector<std::string>{firstWakesLate ? "click B" : "click A"});
        h.Find(firstWakesLate ? "Group/First" : "Second")->SetActive(true);
        EXPECT_EQ(tap(), std::vector<std::string>{"click B"});
        h.Find("Second")->SetActive(false);
        EXPECT_EQ(tap(), std::vector<std::string>{"click A"});
    }
}

}  // namespace
}  // namespace engine::test

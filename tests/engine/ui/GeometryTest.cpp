// Rect transforms on screen: anchors and pivots in the reference resolution, scaling to the screen,
// landscape, local position moves, and canvases drawn by a camera or placed in the world.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScreenSpace.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/engine/ui/UiProbe.hpp"

namespace engine::test {
namespace {

// A menu bar across the top of the screen with a button at its right end.
constexpr const char* kMenuScene = R"({"entities": [
  {"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Menu", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200]}}],
     "children": [
      {"name": "openbutton", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
                                             "sizeDelta": [160, 120], "anchoredPosition": [-20, 0]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "@Probe", "call": "UiProbe.Say", "arg": "open"}]}}]}]}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]}
]})";

// The x and y of a screen rectangle are its lower left corner, and y grows upwards: the top bar of
// a 1920 high screen has y = 1720.
void ExpectRect(const Rect& r, float x, float y, float w, float h, float tolerance = 0.01f) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

struct MenuFixture : ::testing::Test {
    Harness h{UiProbe::Register};
    RectTransform* button = nullptr;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the button
    // pointer without checking it again.
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kMenuScene));
        h.Frame();
        button = h.Get<RectTransform>("UI/Menu/openbutton");
        ASSERT_NE(button, nullptr);
    }
};

TEST_F(MenuFixture, AnchorsPlaceTheButtonAtTheTopRightOfThePortraitScreen) {
    ExpectRect(h.Get<RectTransform>("UI/Menu")->ScreenRect(), 0, 1720, 1080, 200);
    // The right edge is 20 inside the bar, 1080 - 20 = 1060, and the width of 160 puts x at 900.
    // The middle of the bar is at 1820, and half the height of 120 below it is 1760.
    ExpectRect(button->ScreenRect(), 900, 1760, 160, 120);
    EXPECT_EQ(button->anchoredPosition(), (Vector2{-20, 0}));
}

// The scale is the screen width divided by 1080, and the canvas height then follows from the
// screen height. The top of the bar moves with the height while its size depends only on the
// width.
TEST_F(MenuFixture, TheCanvasScalesToTheScreenByWidth) {
    struct Case {
        int width, height;
        Rect expected;
    };
    // In the third case the scale is 720 / 1080 = 2/3 and the canvas is 1600 / (2/3) = 2400 high.
    // The lower edge of the button is at 2400 - 100 - 60 = 2240 units, which is 1493.33 pixels.
    const Case cases[] = {
        {540, 960, {450, 880, 80, 60}},      // half the reference: everything at half size
        {1080, 2340, {900, 2180, 160, 120}}, // a taller phone: same width, the bar stays at the top
        {720, 1600, {600, 1493.3333f, 106.6667f, 80}},  // 2/3 scale, canvas 1080 x 2400
    };
    for (const Case& c : cases) {
        // One scene serves all the cases: the rectangles have to follow the new size at once, with
        // no frame run in between.
        h.runtime().app().SetScreenSize(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ExpectRect(button->ScreenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height, 0.01f);
    }
}

// A layout pass keeps what it worked out, so that the draw list and raycasts lay the UI out once: its
// answers are exactly those of a query on its own, and the next pass sees every change made in between.
TEST_F(MenuFixture, ALayoutPassGivesTheSameAnswersAndTheNextOneSeesChanges) {
    RectTransform* menu = h.Get<RectTransform>("UI/Menu");
    auto answers = [&] {
        return std::vector<Rect>{menu->ScreenRect(), button->ScreenRect(), menu->rect(), button->rect()};
    };
    const std::vector<Rect> alone = answers();
    {
        UiLayoutPass pass;
        EXPECT_EQ(answers(), alone);
        EXPECT_EQ(answers(), alone);
    }
    menu->sizeDelta = {0, 300};  // the bar grows downwards; the button stays at its middle, on the right
    h.runtime().app().SetScreenSize(540, 960);
    std::vector<Rect> changed;
    {
        UiLayoutPass pass;
        changed = answers();
    }
    EXPECT_EQ(changed, answers());
    ExpectRect(changed[1], 450, 855, 80, 60);
}

TEST_F(MenuFixture, LocalPositionMovesArePixelsAndTheAnchoredPositionFollows) {
    Transform& t = button->transform();
    // Adding (10, 5) to the local position turns the anchored position from (-20, 0) into (-10, 5)
    // and moves the rectangle by the same amount.
    t.SetLocalPosition(t.localPosition() + Vector3{10, 5, 0});
    EXPECT_EQ(button->anchoredPosition(), (Vector2{-10, 5}));
    ExpectRect(button->ScreenRect(), 910, 1765, 160, 120);

    // At half the screen size a pixel of the reference is half a screen pixel.
    h.runtime().app().SetScreenSize(540, 960);
    ExpectRect(button->ScreenRect(), 455, 882.5f, 80, 60);

    // Now the other way round: setting the anchored position has to move the transform.
    button->SetAnchoredPosition({-20, 0});
    EXPECT_EQ(t.localPosition().x, 520);  // 540 (the bar's right edge from its pivot) - 20
}

TEST_F(MenuFixture, LandscapeKeepsAnchoredPositionsAgainstTheWiderCanvas) {
    button->transform().SetLocalPosition(button->transform().localPosition() + Vector3{10, 5, 0});
    // Turning the screen makes it 1920 x 1080. The bar stays 200 high, so the scale is still 1 and
    // the canvas is wider instead of larger.
    h.runtime().app().SetOrientation(ScreenOrientation::LandscapeLeft);
    ExpectRect(h.Get<RectTransform>("UI/Menu")->ScreenRect(), 0, 880, 1920, 200);
    // The right edge is 1920 - 10 = 1910, less the width of 160 gives 1750. The middle of the bar
    // is at 980, and 5 up and half the height down gives 925.
    ExpectRect(button->ScreenRect(), 1750, 925, 160, 120);
    EXPECT_EQ(button->anchoredPosition(), (Vector2{-10, 5}));
}

TEST_F(MenuFixture, TapOnAUiEntityLandsOnItsRectangleCentre) {
    Vector2 p;
    // This is the button again, reached through its parent as the first child of the bar. Its
    // centre is 900 + 80 and 1760 + 60.
    ASSERT_TRUE(h.runtime().ScreenPointOf(*button->entity().parent()->GetChild(0), p));
    EXPECT_NEAR(p.x, 980, 0.01);
    EXPECT_NEAR(p.y, 1820, 0.01);
    // The scripted tap names the entity by its path and must arrive as exactly one click on it.
    h.Input("0.1 tap UI/Menu/openbutton");
    h.Seconds(0.3);
    EXPECT_EQ(h.log().Count("open"), 1);
}

TEST_F(MenuFixture, ScreenPointToLocalPointWithoutCamera) {
    Vector2 local;
    // This canvas is drawn straight onto the screen, so no camera is passed. The result is
    // measured from the pivot, which lies on the right edge at x = 1060: 980 - 1060 = -80.
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*button, {980, 1820}, nullptr, local));
    EXPECT_NEAR(local.x, -80, 1e-3);  // the centre, seen from the right-edge pivot
    EXPECT_NEAR(local.y, 0, 1e-3);
    // The left edge is at 900, so the two points lie one pixel inside and one pixel outside it.
    EXPECT_TRUE(RectangleContainsScreenPoint(*button, {901, 1761}, nullptr));
    EXPECT_FALSE(RectangleContainsScreenPoint(*button, {899, 1800}, nullptr));
}

// Two canvases share one camera: the first fills its view at a distance of 10, the second stands
// in the world, turned by 30 degrees and scaled down so that its 400 x 200 units measure 4 x 2.
constexpr const char* kCameraCanvasScene = R"({"entities": [
  {"name": "Cam", "components": [{"type": "Camera"}]},
  {"name": "Screen", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": "@Cam",
                                                                  "planeDistance": 10}}], "children": [
    {"name": "Box", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0]}},
                                      {"type": "Image"}]}]},
  {"name": "World", "transform": {"position": [2, 0, 10], "rotation": [0, 30, 0], "scale": [0.01, 0.01, 0.01]},
   "components": [{"type": "Canvas", "fields": {"renderMode": "WorldSpace", "worldCamera": "@Cam"}},
                  {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}}], "children": [
    {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                                     {"type": "Image"}]}]}
]})";

TEST(UiGeometry, CameraCanvasFillsTheCameraViewAtReferenceScale) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kCameraCanvasScene));
    h.Frame();
    // Box sets no size and comes out 100 x 100 in the middle of the 1080 x 1920 screen: (1080 -
    // 100) / 2 = 490 and (1920 - 100) / 2 = 910.
    ExpectRect(h.Get<RectTransform>("Screen/Box")->ScreenRect(), 490, 910, 100, 100, 0.05f);
    ExpectRect(h.Get<RectTransform>("Screen/Corner")->ScreenRect(), 0, 0, 100, 100, 0.05f);

    const Camera* cam = h.Get<Camera>("Cam");
    Vector2 local;
    // The pivot of Box is at the screen centre (540, 960), so the point is 25 to the right and 10
    // up. One pixel is still one canvas unit although a camera draws the canvas.
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*h.Get<RectTransform>("Screen/Box"), {565, 970}, cam, local));
    EXPECT_NEAR(local.x, 25, 0.01);
    EXPECT_NEAR(local.y, 10, 0.01);
}

TEST(UiGeometry, WorldCanvasPointsRoundTripThroughTheCamera) {
    Harness h;
    ASSERT_TRUE(h.LoadText(kCameraCanvasScene));
    h.Frame();
    const auto* panel = h.Get<RectTransform>("World/Panel");
    const Camera* cam = h.Get<Camera>("Cam");
    // Panel is stretched over its parent with no extra size, so it takes on the full 400 x 200
    // around its centred pivot.
    ExpectRect(panel->rect(), -200, -100, 400, 200);
    // The point goes from panel to world to screen and back. Because the panel is turned, the way
    // back works only if it meets the tilted plane; the screen offset alone wouldn't give (50,
    // -30).
    Vector3 world = panel->transform().TransformPoint({50, -30, 0});
    Vector3 screen = cam->WorldToScreenPoint(world);
    Vector2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*panel, {screen.x, screen.y}, cam, local));
    EXPECT_NEAR(local.x, 50, 0.05);
    EXPECT_NEAR(local.y, -30, 0.05);

    auto& ui = h.runtime().system<UiSystem>();
    // The hit test has to agree with the conversion: the same screen point lies on the panel's
    // image, while the second point lies on none of the images.
    EXPECT_TRUE(ui.IsPointerOverUI({screen.x, screen.y}));
    EXPECT_FALSE(ui.IsPointerOverUI({1000, 100}));
}

}  // namespace
}  // namespace engine::test

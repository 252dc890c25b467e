// What the draw list holds for a scene of the engine's models, before any GL: the views, the world's
// quads in their drawing order, animator frames, particles, depth of field and the transition, and the UI
// canvases as layers. The pictures themselves are checked by the window tests.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "frontend/DepthOfFieldLens.hpp"
#include "frontend/SceneDraw.hpp"
#include "tests/support/Harness.hpp"

using engine::Vector3;
using frontend::DrawList;
using frontend::DrawQuad;

namespace {

engine::RuntimeConfig ContentConfig() {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    return config;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr const char* kWorldScene = R"({
  "assets": {
    "material:sky": {"shader": "sky", "colors": {"_TopColor": [0, 0, 1, 1], "_UnderColor": [1, 0.5, 0, 1]}},
    "material:wipe": {"shader": "wipe", "colors": {"_Color": [0.2, 0, 0.1, 1]}, "floats": {"_Progress": 0.4}},
    "profile:main": {"depthOfField": {"mode": "bokeh", "focusDistance": 4, "aperture": 2, "focalLength": 200}},
    "controller:blink": {"states": {"idle": {"length": 1, "frames": {"fps": 1, "sprites": ["avatar_idle_blink"]}}}}
  },
  "entities": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1, -10]}, "components": [
      {"type": "Camera", "fields": {"rect": [0.25, 0, 0.75, 1], "depth": 1}}]},
    {"name": "Sub Camera", "transform": {"position": [0, 30, -10]}, "components": [
      {"type": "Camera", "fields": {"rect": [0, 0, 0.25, 1]}}]},
    {"name": "Volume", "components": [{"type": "PostProcessVolume", "fields": {"profile": "profile:main"}}]},
    {"name": "Sky", "transform": {"position": [0, 0, 50]}, "components": [
      {"type": "SkyRenderer", "fields": {"material": "material:sky", "size": [40, 20]}}]},
    {"name": "Front", "transform": {"position": [0, 0, 5]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "sprite:palm", "sortingOrder": 2, "flipX": true}}]},
    {"name": "Near", "transform": {"position": [0, 0, -2]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "sprite:island"}}]},
    {"name": "Avatar", "transform": {"position": [1, 0, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"sprite": "sprite:avatar_idle"}},
      {"type": "Animator", "fields": {"controller": "controller:blink"}}]},
    {"name": "Embers", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 30, "startSize": 0.2}}]},
    {"name": "Transition", "components": [{"type": "FullScreenEffect", "fields": {"material": "material:wipe"}}]}
  ]})";

TEST(SceneDraw, TheWorldsModelsBecomeViewsAndQuadsInDrawingOrder) {
    engine::test::Harness h({}, ContentConfig());
    ASSERT_TRUE(h.LoadText(kWorldScene));
    h.runtime().app().SetScreenSize(400, 720);
    h.Frame(3);
    frontend::SceneDraw sceneDraw;
    DrawList list;
    sceneDraw.Build(h.runtime(), list);

    // The split view: both cameras, each in its rectangle; the main one draws with the profile's blur.
    ASSERT_EQ(list.views.size(), 2u);
    frontend::DrawView& main = *frontend::MainView(h.runtime(), list);
    EXPECT_EQ(main.camera.viewport, (engine::Rect{0.25f, 0, 0.75f, 1}));
    EXPECT_EQ(main.depth, 1);
    EXPECT_TRUE(main.depthOfField.enabled);
    EXPECT_FLOAT_EQ(main.depthOfField.focusDistance, 4);
    EXPECT_FLOAT_EQ(main.depthOfField.maxRadius, 12);  // the 200 mm lens at f/2 is held to 1/60 of 720 pixels

    // Drawing order: the sky behind all, then by sorting order, and back to front within one order; the
    // higher-ordered palm lies over the island although the island is nearer.
    std::vector<std::string> drawn;
    for (std::size_t i : frontend::BackToFront(main)) drawn.push_back(main.quads[i].texture);
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_TRUE(main.quads[frontend::BackToFront(main)[0]].topColor.has_value());
    auto where = [&](const char* tail) {
        return std::find_if(drawn.begin(), drawn.end(), [&](const std::string& t) { return EndsWith(t, tail); }) - drawn.begin();
    };
    EXPECT_LT(where("/art/island.png"), where("/art/palm.png"));
    EXPECT_EQ(where("/art/palm.png"), static_cast<long>(drawn.size()) - 1);

    const DrawQuad* sky = nullptr;
    const DrawQuad* palm = nullptr;
    const DrawQuad* avatar = nullptr;
    int particles = 0;
    for (const DrawQuad& q : main.quads) {
        if (q.topColor) sky = &q;
        if (EndsWith(q.texture, "/art/palm.png")) palm = &q;
        if (EndsWith(q.texture, "/art/avatar_idle_blink.png")) avatar = &q;
        if (q.texture == frontend::kSoftDotTexture) ++particles;
    }
    // The sky's two material colours, under at the bottom, top at the top.
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->color, (engine::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(*sky->topColor, (engine::Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(sky->corners[0].y, -10);
    // A flip mirrors the picture, not the quad.
    ASSERT_NE(palm, nullptr);
    EXPECT_EQ(palm->uv, (engine::Rect{1, 0, -1, 1}));
    EXPECT_LT(palm->corners[0].x, palm->corners[1].x);
    // The animator's frame replaces the scene's sprite, at the frame's own size.
    ASSERT_NE(avatar, nullptr) << "the animator's frame is not drawn";
    auto frame = engine::LoadSprite(h.runtime().resources(), "sprite:avatar_idle_blink");
    ASSERT_NE(frame, nullptr);
    EXPECT_NEAR(avatar->corners[1].x - avatar->corners[0].x, frame->worldSize().x, 1e-4f);
    EXPECT_NEAR(avatar->corners[3].y - avatar->corners[0].y, frame->worldSize().y, 1e-4f);
    // Particles are soft dots of their size facing the camera (the camera looks along +z).
    EXPECT_GT(particles, 0);
    for (const DrawQuad& q : main.quads)
        if (q.texture == frontend::kSoftDotTexture) {
            EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 0.2f, 1e-4f);
            EXPECT_NEAR(q.corners[1].z, q.corners[0].z, 1e-4f);
        }
    // The full-screen effect in its material's colour.
    ASSERT_TRUE(list.transition.has_value());
    EXPECT_FLOAT_EQ(list.transition->progress, 0.4f);
    EXPECT_EQ(list.transition->color, (engine::Color{0.2f, 0, 0.1f, 1}));
}

TEST(SceneDraw, TheMainViewFollowsTheCameraRigsBlendWithTheRigsProfile) {
    engine::test::Harness h;
    ASSERT_TRUE(h.LoadText(R"({
      "assets": {"profile:sky": {"depthOfField": {"mode": "bokeh", "focusDistance": 20, "aperture": 2, "focalLength": 100}}},
      "entities": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "SkyRig", "active": false, "transform": {"position": [0, 6, -10]}, "components": [
          {"type": "CameraRig", "fields": {"blendTime": 1, "blendEasing": "linear", "fieldOfView": 40}},
          {"type": "CameraRigPostProcessing", "fields": {"profile": "profile:sky"}}]}]})"));
    h.runtime().app().SetScreenSize(405, 720);
    h.Frame();
    frontend::SceneDraw sceneDraw;
    DrawList list;
    auto mainView = [&] {
        sceneDraw.Build(h.runtime(), list);
        return *frontend::MainView(h.runtime(), list);
    };
    EXPECT_FALSE(mainView().depthOfField.enabled);
    h.Find("SkyRig")->SetActive(true);
    h.Frame(15);  // halfway through the blend
    frontend::DrawView half = mainView();
    EXPECT_NEAR(half.camera.position.y, 3, 0.25f);
    EXPECT_NEAR(half.camera.fieldOfView, 50, 1.5f);
    EXPECT_TRUE(half.depthOfField.enabled);
    EXPECT_FLOAT_EQ(half.depthOfField.focusDistance, 20);
    h.Frame(16);
    EXPECT_NEAR(mainView().camera.position.y, 6, 1e-4f);
    EXPECT_NEAR(mainView().camera.fieldOfView, 40, 1e-4f);
}

TEST(SceneDraw, TheLensBecomesABlurThatGrowsFromTheFocus) {
    using Mode = engine::DepthOfFieldMode;
    struct Case {
        engine::DepthOfField lens;
        bool enabled;
        float maxRadius, focusRange;
    };
    // The 50 mm lens at f/5.6 focused at 4 m blurs the far background by c(inf) = f^2/(N(S-f)) = 0.113 mm
    // on the 24 mm frame: 1.7 pixels of radius at 720 pixels.
    const Case cases[] = {
        {{Mode::Bokeh, 4, 5.6f, 50}, true, 1.695f, 4},
        {{Mode::Bokeh, 4, 2, 200}, true, 12, 0.608f},  // held to 1/60 of the height; the ramp is as steep
        {{Mode::Off, 4, 2, 200}, false, 0, 0},
        {{Mode::Bokeh, 0.04f, 2, 50}, false, 0, 0},      // focused nearer than the focal length
        {{Mode::Bokeh, 100, 16, 20}, false, 0, 0},       // less than half a pixel
    };
    for (const Case& c : cases) {
        frontend::DepthOfFieldSettings s = frontend::LensBlur(c.lens, 720);
        EXPECT_EQ(s.enabled, c.enabled) << c.lens.focusDistance << " m at f/" << c.lens.aperture;
        if (!c.enabled) continue;
        EXPECT_NEAR(s.maxRadius, c.maxRadius, 0.01f);
        EXPECT_NEAR(s.focusRange, c.focusRange, 0.01f);
        EXPECT_FLOAT_EQ(s.focusDistance, c.lens.focusDistance);
    }
}

constexpr const char* kUiScene = R"({"entities": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
  {"name": "Hud", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}, {"type": "RectTransform"}], "children": [
    {"name": "Gauge", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [400, 60]}},
      {"type": "Image", "fields": {"color": [0.2, 0.2, 0.2, 1]}},
      {"type": "Slider", "fields": {"fillRect": "@Hud/Gauge/Fill", "value": 0.25}}], "children": [
      {"name": "Fill", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"sprite": "sprite:gauge_fill", "color": [0, 1, 0, 1]}}]}]},
    {"name": "Menu", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [600, 400]}}, {"type": "CanvasGroup", "fields": {"alpha": 0.5}}], "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [600, 100]}},
        {"type": "Text", "fields": {"text": "<color=#ff0000>釣り</color>", "fontSize": 48, "alignment": "LowerRight"}}]},
      {"name": "Badge", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}}, {"type": "Image"}]}]},
    {"name": "Blocker", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0]}}]}]},
  {"name": "Backdrop", "components": [
    {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": "@Main Camera", "planeDistance": 10,
                                  "sortingOrder": 50}}], "children": [
    {"name": "Card", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200]}}, {"type": "Image"}]}]}
]})";

TEST(SceneDraw, CanvasesBecomeLayersInTheUisOrderWithTheirGroupsAlpha) {
    engine::test::Harness h({}, ContentConfig());
    ASSERT_TRUE(h.LoadText(kUiScene));
    h.runtime().app().SetScreenSize(405, 720);
    h.Frame();
    frontend::SceneDraw sceneDraw;
    DrawList list;
    sceneDraw.Build(h.runtime(), list);

    // The camera canvas lies under the overlay whatever its sorting order; the gauge and its fill share a
    // layer; the faded menu's title and the badge drawn after it need two more; the invisible blocker adds
    // nothing.
    ASSERT_EQ(list.layers.size(), 4u);
    for (std::size_t i = 0; i < list.layers.size(); ++i) EXPECT_EQ(list.layers[i].sortingOrder, static_cast<int>(i));
    const frontend::DrawLayer &backdrop = list.layers[0], &hud = list.layers[1], &title = list.layers[2], &badge = list.layers[3];
    ASSERT_EQ(backdrop.quads.size(), 1u);
    engine::Rect card = h.Get<engine::RectTransform>("Backdrop/Card")->ScreenRect();
    EXPECT_NEAR(backdrop.quads[0].corners[0].x, card.x, 0.01f);
    EXPECT_NEAR(backdrop.quads[0].corners[2].y, card.y + card.height, 0.01f);

    // The gauge's fill is the part of its rectangle the slider's value gives, in the fill's picture.
    ASSERT_EQ(hud.quads.size(), 2u);
    EXPECT_FLOAT_EQ(hud.alpha, 1);
    const DrawQuad& fill = hud.quads[1];
    EXPECT_TRUE(EndsWith(fill.texture, "/art/gauge_fill.png"));
    engine::Rect gauge = h.Get<engine::RectTransform>("Hud/Gauge")->ScreenRect();
    EXPECT_NEAR(fill.corners[1].x - fill.corners[0].x, gauge.width * 0.25f, 0.01f);
    EXPECT_EQ(fill.color, (engine::Color{0, 1, 0, 1}));

    // The group's half alpha is the layer's, so it fades the text's own red too; the label keeps its markup,
    // its size in canvas units and the canvas's scale (405 of 1080) to pixels.
    EXPECT_FLOAT_EQ(title.alpha, 0.5f);
    ASSERT_EQ(title.texts.size(), 1u);
    EXPECT_TRUE(title.quads.empty());
    const frontend::DrawText& t = title.texts[0];
    EXPECT_EQ(t.text, "<color=#ff0000>釣り</color>");
    EXPECT_TRUE(t.richText);
    EXPECT_EQ(t.box.anchor, frontend::TextAnchor::LowerRight);
    EXPECT_FLOAT_EQ(t.style.size, 48);
    EXPECT_NEAR(t.box.unitScale, 0.375f, 1e-5f);
    EXPECT_NEAR(t.box.rect.width, 600 * 0.375f, 0.01f);
    EXPECT_FLOAT_EQ(badge.alpha, 0.5f);
    EXPECT_EQ(badge.quads.size(), 1u);
}

}  // namespace

// The engine's render list is the one snapshot the draw list is made from: tests that read it see what
// the window shows, the animator's frame included, and the UI graphics come in drawing order by handle.
TEST(SceneDraw, TheRenderListAloneHoldsWhatIsDrawn) {
    engine::test::Harness h({}, ContentConfig());
    ASSERT_TRUE(h.LoadText(kWorldScene));
    h.runtime().app().SetScreenSize(400, 720);
    h.Frame(3);
    engine::RenderList model = engine::BuildRenderList(h.runtime());
    const engine::SpriteDraw* avatar = model.FindSprite(*h.Find("Avatar"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(EndsWith(avatar->texture, "/art/avatar_idle_blink.png")) << avatar->texture;
    const engine::ViewDraw* main = model.mainView();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->depth, 1);
    EXPECT_EQ(main->viewport, (engine::Rect{0.25f, 0, 0.75f, 1}));
    EXPECT_EQ(model.views[0].camera.get(), h.Find("Sub Camera"));  // depth 0 first

    ASSERT_TRUE(h.LoadText(kUiScene));
    h.Frame();
    model = engine::BuildRenderList(h.runtime());
    std::vector<std::string> shown;
    for (const engine::UiGraphicDraw& g : model.ui) shown.push_back(g.entity->Path());
    // Under the overlay, the camera canvas; the invisible blocker is left out.
    EXPECT_EQ(shown, (std::vector<std::string>{"Backdrop/Card", "Hud/Gauge", "Hud/Gauge/Fill", "Hud/Menu/Title", "Hud/Menu/Badge"}));
    EXPECT_EQ(model.ui[3].kind, engine::UiGraphicDraw::Kind::Text);
    EXPECT_FLOAT_EQ(model.ui[3].groupAlpha, 0.5f);
    EXPECT_EQ(model.ui[3].canvas.get(), h.Find("Hud"));
    h.Find("Hud/Menu")->SetActive(false);
    h.Frame();
    EXPECT_EQ(engine::BuildRenderList(h.runtime()).ui.size(), 3u);
}

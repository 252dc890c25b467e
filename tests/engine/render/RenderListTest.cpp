// The render list: what the front end is told to draw, for a scene with two views, sprites, a sky, a
// particle emitter and the transition effect.
#include <gtest/gtest.h>

#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/RenderList.hpp"
#include "tests/engine/render/RenderFixtures.hpp"

using engine::Rect;
using engine::Vector3;
using engine::test::Harness;

namespace {

constexpr const char* kScene = R"({
  "assets": {"material:sky": {"colors": {"_TopColor": "#203060", "_UnderColor": "#ffcc29"}},
             "material:transition": {"shader": "wipe", "floats": {"_Progress": 0.25}}},
  "entities": [
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "fields": {"rect": [0.5, 0, 1, 1]}}]},
    {"name": "Sub Camera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "fields": {"rect": [0, 0, 0.5, 1], "depth": 1}}]},
    {"name": "Spare Camera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Leaf", "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90]},
     "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:leaf", "sortingOrder": 2, "flipX": true}}]},
    {"name": "Cloud", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:leaf", "color": [1, 1, 1, 0.5]}}]},
    {"name": "Faded", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:leaf", "color": [1, 1, 1, 0]}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:leaf"}}]},
    {"name": "Off", "components": [{"type": "SpriteRenderer", "enabled": false, "fields": {"sprite": "sprite:leaf"}}]},
    {"name": "Sky", "transform": {"position": [0, 0, 50]},
     "components": [{"type": "SkyRenderer", "fields": {"material": "material:sky", "size": [40, 20]}}]},
    {"name": "Fire", "components": [{"type": "ParticleSystem", "fields": {"rateOverTime": 30, "startLifetime": 2,
       "colorOverLifetime": {"alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}}}]},
    {"name": "Transition", "components": [{"type": "FullScreenEffect", "fields": {"material": "material:transition"}}]}]})";

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

}  // namespace

TEST(RenderList, ListsTheViewsInDrawingOrderWithTheirViewports) {
    Harness h({}, engine::test::RenderFixtureConfig());
    ASSERT_TRUE(h.LoadText(kScene));
    h.Frame();
    engine::RenderList list = engine::BuildRenderList(h.runtime());
    ASSERT_EQ(list.views.size(), 2u);
    EXPECT_EQ(list.views[0].camera.get(), h.Find("Main Camera"));
    EXPECT_TRUE(list.views[0].isMain);
    EXPECT_EQ(list.views[0].pixelRect, (Rect{540, 0, 540, 1920}));
    EXPECT_EQ(list.views[1].camera.get(), h.Find("Sub Camera"));
    EXPECT_FALSE(list.views[1].isMain);
    EXPECT_EQ(list.views[1].pixelRect, (Rect{0, 0, 540, 1920}));
    EXPECT_EQ(list.mainView()->depthOfField.mode, engine::DepthOfFieldMode::Off);  // no volume in the scene

    // Each view carries its camera's depth and viewport, so nothing that draws it asks the camera.
    EXPECT_EQ(list.views[0].depth, 0);
    EXPECT_EQ(list.views[1].depth, 1);
    EXPECT_EQ(list.views[0].viewport, (Rect{0.5f, 0, 0.5f, 1}));  // clipped to the screen
    EXPECT_EQ(list.views[1].viewport, (Rect{0, 0, 0.5f, 1}));

    // The closed split view: a sub camera of width 0 is not drawn.
    h.Get<engine::Camera>("Sub Camera")->rect = {0, 0, 0, 1};
    EXPECT_EQ(engine::BuildRenderList(h.runtime()).views.size(), 1u);
}

TEST(RenderList, ShowsTheVisibleSpritesWhereTheyAre) {
    Harness h({}, engine::test::RenderFixtureConfig());
    ASSERT_TRUE(h.LoadText(kScene));
    h.Frame();
    engine::RenderList list = engine::BuildRenderList(h.runtime());
    ASSERT_EQ(list.sprites.size(), 2u);  // not the transparent, inactive or disabled ones
    EXPECT_EQ(list.sprites[0].entity.get(), h.Find("Cloud"));  // sorting order 0 under 2
    EXPECT_EQ(list.sprites[0].color, (engine::Color{1, 1, 1, 0.5f}));
    const engine::SpriteDraw* leaf = list.FindSprite(*h.Find("Leaf"));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->texture, "/gen/out/art/leaf.png");
    EXPECT_TRUE(leaf->flipX);
    // 1.5 x 0.5 units turned a quarter round z about (1, 2, 3).
    ExpectNear(leaf->corners[0], {1.25f, 1.25f, 3});
    ExpectNear(leaf->corners[2], {0.75f, 2.75f, 3});
    // The cloud straight ahead of the main camera lies in the middle of the right half of the screen.
    Vector3 s = h.Get<engine::Camera>("Main Camera")->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 810, 1e-3f);
    EXPECT_NEAR(s.y, 960, 1e-3f);

    h.Find("Cloud")->SetActive(false);
    EXPECT_EQ(engine::BuildRenderList(h.runtime()).FindSprite(*h.Find("Cloud")), nullptr);
}

TEST(RenderList, CarriesSkyColoursParticlesAndTheTransitionProgress) {
    Harness h({}, engine::test::RenderFixtureConfig());
    ASSERT_TRUE(h.LoadText(kScene));
    h.Frame(10);
    engine::RenderList list = engine::BuildRenderList(h.runtime());
    ASSERT_EQ(list.skies.size(), 1u);
    EXPECT_EQ(list.skies[0].under, (engine::Color{1, 0xcc / 255.0f, 0x29 / 255.0f, 1}));
    ExpectNear(list.skies[0].corners[0], {-20, -10, 50});
    ExpectNear(list.skies[0].corners[2], {20, 10, 50});
    EXPECT_EQ(list.particles.size(), 10u);
    for (const auto& p : list.particles) EXPECT_EQ(p.emitter.get(), h.Find("Fire"));
    // They fade over their 2 s: the first, 9 frames old, is at 0.15 of its life; the last was just born.
    EXPECT_NEAR(list.particles.front().color.a, 0.85f, 1e-4f);
    EXPECT_FLOAT_EQ(list.particles.back().color.a, 1.0f);
    ASSERT_EQ(list.screenEffects.size(), 1u);
    EXPECT_FLOAT_EQ(list.screenEffects[0].progress, 0.25f);
    EXPECT_EQ(list.screenEffects[0].material->shader, "wipe");

    // What the game writes into the shared materials shows in the next list.
    h.Get<engine::SkyRenderer>("Sky")->GetMaterial()->SetColor("_TopColor", {1, 1, 0.78f, 1});
    h.Get<engine::FullScreenEffect>("Transition")->material->SetFloat("_Progress", 1);
    list = engine::BuildRenderList(h.runtime());
    EXPECT_EQ(list.skies[0].top, (engine::Color{1, 1, 0.78f, 1}));
    EXPECT_FLOAT_EQ(list.screenEffects[0].progress, 1);
}

TEST(RenderList, SpritesOfOneSortingOrderKeepTheSceneOrderFrameAfterFrame) {
    // Interleaved orders, so that the list must be sorted, and a builder kept between frames, as the
    // front ends keep theirs.
    std::string entities;
    const int orders[] = {1, 0, 2, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        entities += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) +
                    R"(", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:leaf", "sortingOrder": )" +
                    std::to_string(orders[i]) + "}}]}";
    Harness h({}, engine::test::RenderFixtureConfig());
    ASSERT_TRUE(h.LoadText(R"({"entities": [)" + entities + "]}"));
    engine::RenderListBuilder builder;
    engine::RenderList list;
    for (int frame = 0; frame < 3; ++frame) {
        h.Frame();
        builder.Build(h.runtime(), list);
        std::string names;
        for (const engine::SpriteDraw& s : list.sprites) names += s.entity.get()->name() + " ";
        EXPECT_EQ(names, "S1 S3 S5 S0 S4 S2 ") << "frame " << frame;
    }
}

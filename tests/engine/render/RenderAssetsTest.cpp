// Sprites, materials and profiles loaded from the content folder or a scene's assets.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "tests/engine/render/RenderFixtures.hpp"

using engine::test::Harness;

namespace {

// Checks how sprites, materials and post-processing profiles are resolved from names, both
// straight through the runtime's resources and through the fields and assets of scene JSON. Loads
// that fail must give null with a reason, or a LoadError whose pointer leads to the place in the
// scene. HasErrorAt wants the exact pointer but only part of the message, and it records the test
// failure itself, so its callers can ignore the result. Loaded objects are shared by name, and
// several tests change one through one path and read it back through another.
bool HasErrorAt(const std::vector<engine::LoadError>& errors, const std::string& pointer, const std::string& text) {
    for (const auto& e : errors)
        if (e.pointer == pointer && e.message.find(text) != std::string::npos) return true;
    ADD_FAILURE() << "no error at " << pointer << " with \"" << text << "\" in:\n" << engine::FormatErrors(errors);
    return false;
}

}  // namespace

TEST(SpriteAssets, TakeTheSizeFromTheSvgAndDrawTheGeneratedPicture) {
    Harness h({}, engine::test::RenderFixtureConfig());
    auto leaf = engine::LoadSprite(h.runtime().resources(), "sprite:leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->width(), 150);
    EXPECT_EQ(leaf->height(), 50);
    // The picture path is built on the config's generatedDir, while the size comes from the SVG in
    // the content folder.
    EXPECT_EQ(leaf->imagePath(), "/gen/out/art/leaf.png");
    // 150 x 50 pixels become 1.5 x 0.5 world units, so 100 pixels make one unit.
    EXPECT_EQ(leaf->worldSize(), (engine::Vector2{1.5f, 0.5f}));
    EXPECT_EQ(leaf->key(), "sprite:leaf");
    // The kind prefix is optional here. The pointers are compared, so an equal copy would not
    // pass.
    EXPECT_EQ(engine::LoadSprite(h.runtime().resources(), "leaf"), leaf);  // loaded once, shared
}

TEST(SpriteAssets, MissingSpritesAndPathsOutsideTheContentLoadNothing) {
    Harness h({}, engine::test::RenderFixtureConfig());
    auto& res = h.runtime().resources();
    // The climbing paths name files that exist, so only the refusal keeps them out.
    for (const char* path : {"sprite:nothing_here", "../art/leaf", "sprite:../../content/art/leaf", "/etc/hostname",
                             "material:dusk", "nosize"})
        EXPECT_EQ(engine::LoadSprite(res, path), nullptr) << path;
    std::string why;
    // LoadSprite gives only null. Load takes kind and name apart and puts the reason into why,
    // where the two are joined again.
    EXPECT_EQ(res.Load("sprite", "nothing_here", why), nullptr);
    EXPECT_NE(why.find("\"sprite:nothing_here\" not found"), std::string::npos) << why;
    // This path leaves the content folder and comes back into it. The message must be the refusal,
    // not "not found", which would also give null.
    EXPECT_EQ(res.Load("sprite", "../../content/art/leaf", why), nullptr);
    EXPECT_NE(why.find("not inside the content folder"), std::string::npos) << why;
    // Here the file is found but its size can't be read, so the reason names the file and the
    // missing attribute.
    EXPECT_EQ(res.Load("sprite", "nosize", why), nullptr);
    EXPECT_NE(why.find("nosize.svg: the root <svg> element has no width attribute"), std::string::npos) << why;
}

// The size must come from the root element alone: the svg tag inside the comment is skipped,
// stroke-width is not taken for width, and an svg nested in html is refused. Plain numbers and px
// are accepted and rounded, so 10.6px gives 11, while percentages, mm and a lone viewBox are
// refused.
TEST(SpriteAssets, ReadTheRootElementsPixelSize) {
    struct Case {
        const char* svg;
        int w, h;  // 0: refused
    } cases[] = {
        {R"(<svg width="64" height="32"/>)", 64, 32},
        {R"(<svg height='10.6px' width='3'></svg>)", 3, 11},
        {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><svg xmlns="x" width="7" height="8">)", 7, 8},
        {R"(<svg stroke-width="5" width="9" height="4">)", 9, 4},
        {R"(<svg width="50%" height="10">)", 0, 0},
        {R"(<svg width="10mm" height="10">)", 0, 0},
        {R"(<svg viewBox="0 0 10 10">)", 0, 0},
        {R"(<svgx width="1" height="1">)", 0, 0},
        {R"(<html><svg width="1" height="1"></html>)", 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string why;
        bool ok = engine::ReadSvgPixelSize(c.svg, w, h, why);
        // A width of 0 in the table marks a refused case, so c.w > 0 is the expected result.
        EXPECT_EQ(ok, c.w > 0) << c.svg << ": " << why;
        if (ok) {
            EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.w, c.h)) << c.svg;
        }
    }
}

TEST(SpriteAssets, SceneFieldsNameSpritesAndAMissingOneIsReportedWhereItIs) {
    Harness h({}, engine::test::RenderFixtureConfig());
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "Leaf",
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:leaf"}}]}]})"));
    // The string in the field has become a sprite by the time the load returns.
    EXPECT_EQ(h.Get<engine::SpriteRenderer>("Leaf")->sprite->width(), 150);
    auto errors = h.LoadTextErrors(R"({"entities": [{"name": "Leaf",
        "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:lost"}}]}]})", "scene.json");
    // The pointer counts from zero: the first entity, its first component, then the field by name.
    HasErrorAt(errors, "/entities/0/components/0/fields/sprite", "\"sprite:lost\" not found");
}

TEST(SpriteRenderer, BoundsAreTheSpriteTimesTheLossyScaleAroundThePosition) {
    Harness h({}, engine::test::RenderFixtureConfig());
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "Area", "transform": {"scale": [0.5, 1, 1]},
        "children": [{"name": "Spawn", "transform": {"position": [2, 5, 10], "rotation": [0, 0, 30], "scale": [-4, 6, 1]},
          "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprite:leaf", "color": [1, 1, 1, 0.4]}}]}]}]})"));
    auto* r = h.Get<engine::SpriteRenderer>("Area/Spawn");
    // Scales multiply axis by axis through the parents and lose their sign: x is |0.5 * -4| = 2
    // and y is 1 * 6 = 6. The 30 degree turn must not widen the box, which stays 3 x 3.
    engine::Bounds b = r->bounds();
    EXPECT_EQ(b.center, h.Find("Area/Spawn")->transform().position());
    EXPECT_FLOAT_EQ(b.size.x, 1.5f * 2);  // |0.5 * -4|
    EXPECT_FLOAT_EQ(b.size.y, 0.5f * 6);
    EXPECT_FLOAT_EQ(b.size.z, 0);
    EXPECT_FLOAT_EQ(r->alpha(), 0.4f);
    r->SetAlpha(0.2f);
    EXPECT_EQ(r->GetColor(), (engine::Color{1, 1, 1, 0.2f}));
    // A renderer without a sprite must still answer, with a box of no size.
    r->sprite = nullptr;
    EXPECT_EQ(r->bounds().size, engine::Vector3::Zero());
}

TEST(Materials, InlineAndFileMaterialsAreSharedAndHoldNamedProperties) {
    Harness h({}, engine::test::RenderFixtureConfig());
    ASSERT_TRUE(h.LoadText(R"({
      "assets": {"material:sky": {"shader": "sky", "colors": {"_TopColor": [0, 0, 1], "_UnderColor": "#ffcc29"}}},
      "entities": [
        {"name": "Sky", "components": [{"type": "SkyRenderer", "fields": {"material": "material:sky"}}]},
        {"name": "Dome", "components": [{"type": "MeshRenderer", "fields": {"material": "material:sky", "mesh": "sphere"}}]},
        {"name": "Dusk", "components": [{"type": "MeshRenderer", "fields": {"material": "material:dusk"}}]}]})"));
    auto* sky = h.Get<engine::SkyRenderer>("Sky");
    auto* dome = h.Get<engine::MeshRenderer>("Dome");
    // Both components must hold the same material object, or the colour set below would not reach
    // the sky.
    ASSERT_EQ(sky->material, dome->material);
    int top = engine::Material::PropertyToId("_TopColor");
    EXPECT_EQ(top, engine::Material::PropertyToId("_TopColor"));
    // GetMaterial hands out the shared material and not a copy for this renderer, so the write
    // shows in sky->topColor().
    dome->GetMaterial()->SetColor(top, {1, 0.8f, 0.16f, 1});
    EXPECT_EQ(sky->topColor(), (engine::Color{1, 0.8f, 0.16f, 1}));
    // Each hex pair is divided by 255, and a colour written without alpha is opaque.
    EXPECT_EQ(sky->underColor(), (engine::Color{1, 0xcc / 255.0f, 0x29 / 255.0f, 1}));

    // This material is not among the scene's assets, so it comes from the content folder.
    engine::Material* dusk = h.Get<engine::MeshRenderer>("Dusk")->GetMaterial();
    EXPECT_EQ(dusk->shader, "sky");
    EXPECT_EQ(dusk->GetColor("_UnderColor"), (engine::Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FLOAT_EQ(dusk->GetFloat("_Speed"), 0.5f);
    // A float that was never set reads as 0, so only HasFloat tells it from a stored 0.
    EXPECT_FALSE(dusk->HasFloat("_Progress"));
    EXPECT_FLOAT_EQ(dusk->GetFloat("_Progress"), 0);
    // Setting a missing property adds it, and the name and its id reach the same value.
    dusk->SetFloat("_Progress", 1);
    EXPECT_FLOAT_EQ(dusk->GetFloat(engine::Material::PropertyToId("_Progress")), 1);
}

TEST(Materials, BrokenMaterialsAndProfilesAreReportedWithFileAndPlace) {
    Harness h({}, engine::test::RenderFixtureConfig());
    auto errors = h.LoadTextErrors(R"({"entities": [{"name": "M",
        "components": [{"type": "MeshRenderer", "fields": {"material": "material:broken"}}]}]})");
    // A fault inside a material file is reported at the scene field that uses it, and the message
    // carries the file and the place within it.
    HasErrorAt(errors, "/entities/0/components/0/fields/material", "materials/broken.json at /colors/_TopColor: bad colour");
    errors = h.LoadTextErrors(R"({"assets": {"material:x": {"colours": {}}, "profile:y": {"depthOfField": {"mode": "gauss"}}},
        "entities": []})");
    // For inline assets the pointer leads right to the faulty key. An unknown key is an error, and
    // both faults come from one load, so loading must not stop at the first.
    HasErrorAt(errors, "/assets/material:x/colours", "a material has shader, colors and floats");
    HasErrorAt(errors, "/assets/profile:y/depthOfField/mode", "expected one of off, bokeh");
}

TEST(Profiles, HoldADepthOfFieldEffectThatComponentsCanSwitch) {
    Harness h({}, engine::test::RenderFixtureConfig());
    auto soft = h.runtime().resources().Load<engine::PostProcessProfile>("soft");
    ASSERT_NE(soft, nullptr);
    engine::DepthOfField* dof = nullptr;
    // dof is set to point into the loaded profile, so the write to mode below changes the profile
    // itself.
    ASSERT_TRUE(soft->TryGetDepthOfField(dof));
    EXPECT_EQ(dof->mode, engine::DepthOfFieldMode::Bokeh);
    EXPECT_FLOAT_EQ(dof->focusDistance, 3.5f);
    EXPECT_FLOAT_EQ(dof->aperture, 2.8f);
    EXPECT_FLOAT_EQ(dof->focalLength, 85);
    dof->mode = engine::DepthOfFieldMode::Off;
    // A second load must return the changed profile. Reading the file afresh would bring Bokeh
    // back.
    EXPECT_EQ(h.runtime().resources().Load<engine::PostProcessProfile>("soft")->depthOfField()->mode,
              engine::DepthOfFieldMode::Off);
    // The path would lead back into the profiles folder, yet climbing is refused for profiles as
    // it is for sprites.
    EXPECT_EQ(h.runtime().resources().Load<engine::PostProcessProfile>("../profiles/soft"), nullptr);
}

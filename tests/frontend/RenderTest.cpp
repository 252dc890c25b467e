// The GL ES 2 renderer drawing draw lists into a real window (under Xvfb where there is no display); the
// pictures are read back and checked with tolerances.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <filesystem>

#include "engine/app/Log.hpp"
#include "engine/render/Camera.hpp"
#include "frontend/FontLocator.hpp"
#include "frontend/GlRenderer.hpp"
#include "frontend/SceneDraw.hpp"
#include "frontend/Window.hpp"
#include "tests/frontend/support/Display.hpp"
#include "tests/frontend/support/Pixels.hpp"
#include "tests/support/Harness.hpp"

using engine::Color;
using engine::Vector3;
using frontend::DrawList;
using frontend::Image;
using frontend::test::At;

namespace {

// These match FitPicture's exact portrait case in the letterbox tests, so the picture fills a
// framebuffer of this size without bars, and pixel positions in the tests can be worked out from
// the two numbers.
constexpr int kWidth = 405, kHeight = 720;

// Each test gets its own window, font set and renderer, so whatever a renderer remembers, such as
// a missing picture already logged, cannot leak from one test into the next.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_DISPLAY();
        std::string why;
        ASSERT_TRUE(window_.Create({.width = kWidth, .height = kHeight, .title = "test"}, why)) << why;
        frontend::FontPaths paths = frontend::LocateTextFont("");
        // A missing font is not a failure: the result of Load is not checked, the tests without
        // text still run, and the label test asks fonts_.loaded() and skips itself.
        if (!paths.regular.empty()) fonts_.Load(paths.regular, paths.bold, frontend::kTextFamily, why);
        renderer_ = std::make_unique<frontend::GlRenderer>(&fonts_);
        ASSERT_TRUE(renderer_->Init(why)) << why;
    }
    // The framebuffer is measured afresh for every drawing because its size can differ from the
    // window's on a dense display. Only the picture's box is read back, so image coordinates start
    // at the picture's own corner, with row 0 at the bottom.
    Image Draw(const DrawList& list) {
        int w, h;
        window_.FramebufferSize(w, h);
        frontend::PixelBox picture = window_.Picture();
        renderer_->Draw(list, w, h, picture);
        return renderer_->ReadPicture(picture);
    }
    // The camera stands ten units in front of the origin and looks along +z, so a quad at z = 0
    // has depth 10. The opaque black background gives the expected colours a known base.
    static frontend::DrawView View() {
        frontend::DrawView v;
        v.camera.position = {0, 0, -10};
        v.clearColor = {0, 0, 0, 1};
        return v;
    }
    // The two vectors are half edges, so the square's side is twice `half`. It lies in the world's
    // xy plane and does not turn with the camera.
    static frontend::DrawQuad Quad(Vector3 center, float half, Color color) {
        auto q = frontend::DrawQuad::Billboard(center, {half, 0, 0}, {0, half, 0});
        q.color = color;
        return q;
    }

    // The order of these members matters: they are destroyed from last to first, so the renderer
    // goes while the font set it points to and the window it drew into still exist.
    frontend::Window window_;
    frontend::FontSet fonts_;
    std::unique_ptr<frontend::GlRenderer> renderer_;
};

int Ink(const Image& image, engine::Rect r, Color background) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            n += frontend::test::Difference(At(image, x, y), background) > 0.25f;
    return n;
}

}  // namespace

TEST_F(Render, TheSkyIsAVerticalGradientFromTopToUnderColour) {
    DrawList list;
    list.views.push_back(View());
    Color top{0.1f, 0.3f, 0.8f}, under{0.9f, 0.6f, 0.3f};
    list.views[0].sky = frontend::DrawGradient{top, under};
    Image img = Draw(list);
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    EXPECT_COLOR_NEAR(At(img, 200, kHeight - 1), top, 0.02f);
    EXPECT_COLOR_NEAR(At(img, 10, 0), under, 0.02f);
    // Halfway up, the mix of the two colours is (0.5, 0.45, 0.55), which a flat fill or a hard
    // step between them would miss.
    EXPECT_COLOR_NEAR(At(img, 200, kHeight / 2), engine::Lerp(under, top, 0.5f), 0.02f);
}

TEST_F(Render, WorldQuadsLandWhereTheCameraProjectsThemAndSortBackToFront) {
    // The engine's own camera says where a point lies on the screen; the renderer must agree.
    engine::test::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 1, -10],
        "rotation": [5, 10, 0]}, "components": [{"type": "Camera", "fields": {"fieldOfView": 50}}]}]})"));
    // The camera must project for the same 405x720 pixels as the picture, or WorldToScreenPoint
    // would give positions that cannot be compared with the image.
    h.runtime().app().SetScreenSize(kWidth, kHeight);
    frontend::SceneDraw sceneDraw;
    DrawList list;
    sceneDraw.Build(h.runtime(), list);
    ASSERT_EQ(list.views.size(), 1u);
    // The reference points into list.views. Adding quads to the view is fine, but adding a view to
    // the list could move the views and leave it dangling.
    frontend::DrawView& view = *frontend::MainView(h.runtime(), list);

    Vector3 at{1.5f, 2, 3};
    // Listed nearest first: the far red quad must still end up behind the near blue one.
    view.quads.push_back(Quad(at - Vector3{0, 0, 1}, 0.3f, {0, 0, 1, 1}));
    view.quads.push_back(Quad(at, 0.6f, {1, 0, 0, 1}));
    Image img = Draw(list);
    Vector3 p = engine::Camera::Main(h.runtime())->WorldToScreenPoint(at);
    ASSERT_GT(p.z, 0);
    auto x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    Color red{1, 0, 0}, blue{0, 0, 1};
    Vector3 pn = engine::Camera::Main(h.runtime())->WorldToScreenPoint(at - Vector3{0, 0, 1});
    EXPECT_COLOR_NEAR(At(img, static_cast<int>(pn.x), static_cast<int>(pn.y)), blue, 0.05f);
    // The red quad's corner region, beyond the small blue one.
    Vector3 corner = engine::Camera::Main(h.runtime())->WorldToScreenPoint(at + Vector3{0.5f, 0.5f, 0});
    // The offset of 0.5 is inside the red quad's half size of 0.6 and well outside the blue one's
    // 0.3, even though blue is one unit nearer and so looks slightly larger.
    EXPECT_COLOR_NEAR(At(img, static_cast<int>(corner.x), static_cast<int>(corner.y)), red, 0.05f);
    // Outside both: the camera's background.
    EXPECT_COLOR_NEAR(At(img, x, y - 60), list.views[0].clearColor, 0.02f);
}

// The leaf is one flat colour, so neither texture filtering nor a flipped picture can change the
// sampled value.
TEST_F(Render, TexturedSpritesAndMissingPicturesLogOnce) {
    auto dir = std::filesystem::temp_directory_path() / "emberisle-render-test";
    std::filesystem::create_directories(dir);
    Image tex;
    tex.width = tex.height = 4;
    // 4 x 4 pixels of four bytes make 64. Red and blue stay zero, and alpha has to be set below or
    // the leaf would be fully transparent.
    tex.rgba.assign(64, 0);
    for (int i = 0; i < 16; ++i) {
        tex.rgba[static_cast<std::size_t>(i) * 4 + 1] = 200;  // green, opaque
        tex.rgba[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    std::string why, png = (dir / "leaf.png").string();
    ASSERT_TRUE(frontend::WritePng(png, tex, why)) << why;

    DrawList list;
    list.views.push_back(View());
    auto leaf = Quad({0, 0, 0}, 1, Color::White());
    leaf.texture = png;
    auto missing = Quad({0, 2, 0}, 1, Color::White());
    missing.texture = (dir / "nothing.png").string();
    list.views[0].quads = {leaf, missing};
    // Capture starts just before the first drawing, so lines logged during setup are not counted.
    engine::LogCapture log;
    Image img = Draw(list);
    // The second drawing meets the same missing file again; a renderer that logged on every frame
    // would leave two lines.
    Draw(list);
    EXPECT_COLOR_NEAR(At(img, kWidth / 2, kHeight / 2), (Color{0, 200 / 255.0f, 0}), 0.03f);
    EXPECT_EQ(log.lines().size(), 1u);
    // The count above is checked without ending the test, so at() is used: with no lines it throws
    // and fails the test, where operator[] would be undefined.
    EXPECT_NE(log.lines().at(0).find("nothing.png"), std::string::npos);
    // The missing one is left out, not drawn as a white box.
    EXPECT_COLOR_NEAR(At(img, kWidth / 2, kHeight / 2 + 110), Color::Black(), 0.02f);
}

// Each view's clear must stay within its own rectangle. If the second cleared the whole picture,
// the left half would turn blue as well. The border falls at 202.5 pixels, so the samples are
// taken far from it.
TEST_F(Render, ViewportRectanglesMakeASplitView) {
    DrawList list;
    list.views.push_back(View());
    list.views.push_back(View());
    list.views[0].camera.viewport = {0, 0, 0.5f, 1};
    list.views[0].clearColor = {1, 0, 0, 1};
    list.views[1].camera.viewport = {0.5f, 0, 0.5f, 1};
    list.views[1].clearColor = {0, 0, 1, 1};
    Image img = Draw(list);
    EXPECT_COLOR_NEAR(At(img, 50, 300), (Color{1, 0, 0}), 0.01f);
    EXPECT_COLOR_NEAR(At(img, 350, 300), (Color{0, 0, 1}), 0.01f);
}

TEST_F(Render, LayersBySortingOrderWithGroupAlphaAndTheTransitionOverAll) {
    DrawList list;
    list.views.push_back(View());
    frontend::DrawLayer top, bottom, faded;
    top.sortingOrder = 5;
    top.quads.push_back(frontend::DrawQuad::Screen({0, 0, 100, 100}));
    top.quads.back().color = {1, 0, 0, 1};
    bottom.sortingOrder = 1;  // listed later, drawn first
    bottom.quads.push_back(frontend::DrawQuad::Screen({0, 0, 200, 200}));
    bottom.quads.back().color = {0, 1, 0, 1};
    faded.alpha = 0.5f;
    faded.quads.push_back(frontend::DrawQuad::Screen({300, 600, 100, 100}));
    // The layers are copied here, so they must be complete by now. Red and green overlap at (50,
    // 50), where order 5 has to win over order 1 against the order of the list; the faded white
    // square touches neither and blends with black to 0.5.
    list.layers = {top, bottom, faded};
    Image img = Draw(list);
    EXPECT_COLOR_NEAR(At(img, 50, 50), (Color{1, 0, 0}), 0.01f);
    EXPECT_COLOR_NEAR(At(img, 150, 150), (Color{0, 1, 0}), 0.01f);
    EXPECT_COLOR_NEAR(At(img, 350, 650), (Color{0.5f, 0.5f, 0.5f}), 0.02f);

    // "_Progress" 0.5: the iris has closed halfway: the centre shows the scene, the corners are covered.
    list.transition = frontend::DrawTransition{0.5f, {0.2f, 0.1f, 0.3f, 1}};
    img = Draw(list);
    EXPECT_COLOR_NEAR(At(img, 5, kHeight - 5), (Color{0.2f, 0.1f, 0.3f}), 0.01f);
    EXPECT_COLOR_NEAR(At(img, kWidth / 2, kHeight / 2), Color::Black(), 0.01f);
    // At 1 the colour covers even the centre, and at 0 it covers nothing although the transition
    // is still set. No layer reaches either sampled point, so what shows there is the black
    // background.
    list.transition->progress = 1;
    img = Draw(list);
    EXPECT_COLOR_NEAR(At(img, kWidth / 2, kHeight / 2), (Color{0.2f, 0.1f, 0.3f}), 0.01f);
    list.transition->progress = 0;
    img = Draw(list);
    EXPECT_COLOR_NEAR(At(img, 5, kHeight - 5), Color::Black(), 0.01f);
}

TEST_F(Render, AJapaneseLabelIsDrawnInsideItsBox) {
    if (!fonts_.loaded()) GTEST_SKIP() << "Noto Sans CJK JP is not installed";
    DrawList list;
    list.views.push_back(View());
    list.views[0].clearColor = Color::White();
    frontend::DrawLayer layer;
    frontend::DrawText label;
    label.text = "たき火の<color=#ff0000>前</color>で";
    label.box.rect = {20, 300, 360, 60};
    label.box.anchor = frontend::TextAnchor::MiddleCenter;
    label.style.size = 28;
    label.style.color = Color::Black();
    layer.texts.push_back(label);
    list.layers.push_back(layer);
    Image img = Draw(list);
    int inside = Ink(img, label.box.rect, Color::White());
    int total = Ink(img, {0, 0, kWidth, kHeight}, Color::White());
    EXPECT_GT(inside, 300);               // five glyphs of 28 px have a good deal of ink
    EXPECT_LT(inside, 360 * 60 / 2);      // and are glyphs, not a filled box
    // The second count includes the box, so the two are equal only if no inked pixel lies
    // elsewhere in the picture.
    EXPECT_EQ(inside, total);             // nothing outside the box
    // Crisp: most inked pixels are near full ink, not a grey smear.
    int solid = 0;
    for (int y = 300; y < 360; ++y)
        for (int x = 20; x < 380; ++x) {
            Color c = At(img, x, y);
            // Red glyph pixels fail this test but do count as ink in `inside`, which is one reason
            // the bound below is a third and not more.
            solid += c.r < 0.15f && c.g < 0.15f;
        }
    EXPECT_GT(solid, inside / 3);
    // The tagged glyph is red: some pixels are strongly red.
    int red = 0;
    for (int y = 300; y < 360; ++y)
        for (int x = 20; x < 380; ++x) {
            Color c = At(img, x, y);
            red += c.r > 0.8f && c.g < 0.3f;
        }
    EXPECT_GT(red, 30);
}

// A browser can take the GL context away and give it back empty; the renderer then drops every GL object
// and makes it again. Here the old objects are really deleted first, so anything deleted and not made
// again (a program, a picture, the glyph atlas, the blur's offscreen pictures) would draw wrong. That
// nothing of before is kept at all, only a real loss shows: the browser test loses its context.
TEST_F(Render, AfterTheContextIsRestoredEverythingDrawsAsBefore) {
    auto dir = std::filesystem::temp_directory_path() / "emberisle-render-restore-test";
    std::filesystem::create_directories(dir);
    Image tex;
    tex.width = tex.height = 2;
    tex.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    std::string why, png = (dir / "checks.png").string();
    ASSERT_TRUE(frontend::WritePng(png, tex, why)) << why;

    DrawList list;
    list.views.push_back(View());
    list.views[0].sky = frontend::DrawGradient{{0.1f, 0.3f, 0.8f}, {0.9f, 0.6f, 0.3f}};
    list.views[0].depthOfField = {.enabled = true, .focusDistance = 10, .focusRange = 5, .maxRadius = 6};
    auto near = Quad({0, 0, 0}, 1.5f, Color::White());
    near.texture = png;
    list.views[0].quads = {near, Quad({2, 3, 15}, 2, Color{0.2f, 0.9f, 0.4f})};
    frontend::DrawLayer layer;
    layer.quads.push_back(frontend::DrawQuad::Screen({10, 10, 80, 40}));
    frontend::DrawText label;
    label.text = "火の粉がまう";
    label.box.rect = {20, 600, 360, 60};
    label.style.size = 30;
    layer.texts.push_back(label);
    list.layers.push_back(layer);
    list.transition = frontend::DrawTransition{0.3f, {0, 0, 0, 1}};

    Image before = Draw(list);
    ASSERT_TRUE(renderer_->Restore(why)) << why;
    Image after = Draw(list);
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_TRUE(after.rgba == before.rgba);
    if (!fonts_.loaded()) return;
    // The label is there: without it, many of its pixels differ.
    list.layers[0].texts.clear();
    Image unlabelled = Draw(list);
    int differing = 0;
    for (int y = 600; y < 660; ++y)
        for (int x = 20; x < 380; ++x) differing += frontend::test::Difference(At(after, x, y), At(unlabelled, x, y)) > 0.25f;
    EXPECT_GT(differing, 100);
}

TEST_F(Render, DepthOfFieldBlursWithDistanceFromTheFocus) {
    // Draws one white edge at the given depth and counts the pixels along the middle row that are
    // neither black nor white. The quad's size and offset grow with depth, so the edge stays at
    // the centre at the same apparent size and only the blur can change the count.
    auto edgeSoftness = [&](float quadDepth, bool dof) {
        DrawList list;
        list.views.push_back(View());
        list.views[0].depthOfField = {.enabled = dof, .focusDistance = 10, .focusRange = 5, .maxRadius = 8};
        // A white square whose left edge crosses the middle of the picture.
        list.views[0].quads.push_back(frontend::DrawQuad::Billboard({quadDepth * 0.3f, 0, quadDepth - 10},
                                                                    {quadDepth * 0.3f, 0, 0}, {0, quadDepth * 0.3f, 0}));
        Image img = Draw(list);
        int grey = 0;
        for (int x = 0; x < kWidth; ++x) {
            float v = At(img, x, kHeight / 2).r;
            grey += v > 0.1f && v < 0.9f;
        }
        return grey;
    };
    int sharp = edgeSoftness(10, true);   // in focus
    // Depth 25 is 15 units beyond the focus, three times focusRange. The same quad with the effect
    // off shows that the softness comes from the blur and not from the distance.
    int blurred = edgeSoftness(25, true); // far behind it
    int off = edgeSoftness(25, false);    // the effect switched off
    EXPECT_LE(sharp, 2);
    EXPECT_LE(off, 2);
    EXPECT_GE(blurred, 5);
}

#endif

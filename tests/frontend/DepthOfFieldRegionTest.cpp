// Where the depth of field can change a pixel, from the draw list alone: the region must hold every
// pixel the blur reaches (a region too small would leave the blur off there) and shrink only behind
// quads whose outline and opacity the list makes certain.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/DepthOfFieldRegion.hpp"

using engine::Vector3;
using frontend::DrawQuad;
using frontend::DrawView;
using frontend::PixelBox;

namespace {

constexpr int kWidth = 405, kHeight = 720;
const PixelBox kWholeView{0, 0, kWidth, kHeight};

// The camera 10 units in front of the plane z = 0, where the focus lies; the blur is full 10 units away
// from it (at z = 10 and beyond), where the radius is 0.8 pixels: an amount over about 0.62 blurs.
DrawView View() {
    DrawView v;
    v.camera.position = {0, 0, -10};
    v.camera.fieldOfView = 60;
    v.depthOfField = {.enabled = true, .focusDistance = 10, .focusRange = 10, .maxRadius = 0.8f};
    return v;
}

DrawQuad Quad(Vector3 center, float halfWidth, float halfHeight, std::string texture = "", int order = 0) {
    DrawQuad q = DrawQuad::Billboard(center, {halfWidth, 0, 0}, {0, halfHeight, 0});
    q.texture = std::move(texture);
    q.sortingOrder = order;
    return q;
}

// "" is a plain colour; "cutout" a picture with see-through parts.
float MinAlpha(const std::string& texture) { return texture.empty() ? 1.0f : 0.0f; }

frontend::DepthOfFieldRegion Find(const DrawView& v) { return frontend::FindBlurRegion(v, kWidth, kHeight, MinAlpha); }

// At the focus plane the view spans 10 tan 30 degrees up and down from its middle.
const float kHalfHeightAtFocus = 10 * std::tan(3.14159265f / 6);

}  // namespace

TEST(DepthOfFieldRegion, ShrinksOnlyBehindOpaqueQuadsSquareToTheScreen) {
    struct Case {
        const char* what;
        std::vector<DrawQuad> quads;
        bool wholeView;
    };
    DrawQuad turned = Quad({0, -3, 0}, 4, 3);
    turned.corners = {Vector3{-4, -6, 0}, Vector3{4, -6.5f, 0}, Vector3{4, 0, 0}, Vector3{-4, 0, 0}};
    DrawQuad halfBehind = Quad({0, -3, 0}, 4, 3);
    halfBehind.corners[0].z = halfBehind.corners[1].z = -20;
    DrawQuad faint = Quad({0, -3, 0}, 4, 3);
    faint.color.a = 0.4f;
    const Case cases[] = {
        {"nothing drawn: the far background everywhere", {}, true},
        {"a picture with see-through parts", {Quad({0, -3, 0}, 4, 3, "cutout")}, true},
        {"a turned quad", {turned}, true},
        {"a quad reaching behind the camera", {halfBehind}, true},
        {"a faint quad the focus picture does not draw", {faint}, true},
        {"an opaque quad in focus over the lower half", {Quad({0, -3, 0}, 4, 3)}, false},
    };
    for (const Case& c : cases) {
        DrawView v = View();
        v.quads = c.quads;
        PixelBox blurs = Find(v).blurs;
        if (c.wholeView) {
            EXPECT_EQ(blurs, kWholeView) << c.what;
        } else {
            // The lower half is covered up to the middle row; the region starts within two cells of it
            // (the cell beside one that blurs is laid too, for the composite's filters).
            EXPECT_EQ(blurs.x, 0) << c.what;
            EXPECT_EQ(blurs.width, kWidth) << c.what;
            EXPECT_GE(blurs.y, kHeight / 2 - 24) << c.what;
            EXPECT_LE(blurs.y, kHeight / 2) << c.what;
            EXPECT_EQ(blurs.y + blurs.height, kHeight) << c.what;
        }
    }
}

TEST(DepthOfFieldRegion, HoldsWhatBlursOverTheCoverAndNothingWhereAllIsInFocus) {
    DrawView v = View();
    const float h = kHalfHeightAtFocus;
    v.quads.push_back(Quad({0, 0, 0}, 2 * h, 2 * h));  // covers the whole view, in focus
    EXPECT_TRUE(Find(v).blurs.empty());

    // Drawn later, a quad far behind the focus shows in the top right corner: the region is its box.
    v.quads.push_back(Quad({3.5f, 10, 20}, 1, 1, "cutout", 1));
    PixelBox blurs = Find(v).blurs;
    EXPECT_FALSE(blurs.empty());
    EXPECT_GT(blurs.x, kWidth / 2);
    EXPECT_GT(blurs.y, kHeight / 2);
    EXPECT_LT(blurs.width * blurs.height, kWidth * kHeight / 8);

    // A quad a little off the focus (amount 0.5) blurs nothing at this radius; at 1.6 pixels it does.
    DrawView near = View();
    near.quads.push_back(Quad({0, 0, 5}, 4 * h, 4 * h));
    EXPECT_TRUE(Find(near).blurs.empty());
    near.depthOfField.maxRadius = 1.6f;
    EXPECT_EQ(Find(near).blurs, kWholeView);

    // Under half a pixel at its farthest, the blur shows nowhere.
    DrawView faint = View();
    faint.depthOfField.maxRadius = 0.45f;
    EXPECT_TRUE(Find(faint).blurs.empty());
}

TEST(DepthOfFieldRegion, LeavesOutOfTheFocusPictureOnlyQuadsThatWouldChangeNothing) {
    DrawView v = View();
    const float h = kHalfHeightAtFocus;
    v.quads = {
        Quad({0, 5, 30}, 5, 5, "cutout", 0),    // 0: far, over the far background only
        Quad({0, -3, 0}, 4, 3, "", 1),          // 1: in focus, the lower half
        Quad({0, -4, 30}, 5, 5, "cutout", 2),   // 2: far, drawn over quad 1
        Quad({50, 0, 0}, 1, 1, "", 3),          // 3: off the view
        Quad({0, h - 0.5f, 30}, 1, 1, "cutout", 4),  // 4: far, at the top, away from quad 1
    };
    EXPECT_EQ(Find(v).focusQuads, (std::vector<std::size_t>{1, 2}));
}

TEST(DepthOfFieldRegion, AFaintBlurSkipsWhatIsSmoothInTheSharpView) {
    const float h = kHalfHeightAtFocus;
    // A plain sky far behind the focus fills the view, its colour changing gently from bottom to top.
    DrawQuad sky = Quad({0, 0, 30}, 8 * h, 8 * h);
    sky.color = {0.2f, 0.3f, 0.6f, 1};
    sky.topColor = engine::Color{0.1f, 0.1f, 0.3f, 1};
    DrawView v = View();
    v.depthOfField.maxRadius = 0.6f;  // the composite lays at most 3 % of the blurred picture
    v.quads = {sky};
    EXPECT_TRUE(Find(v).laid.empty());

    // A picture (a star) on it: only the cells around it are laid.
    v.quads.push_back(Quad({0, 10, 29}, 0.5f, 0.5f, "cutout"));
    auto region = Find(v);
    ASSERT_FALSE(region.laid.empty());
    EXPECT_LT(region.blurs.width * region.blurs.height, 64 * 64);  // a 16-pixel star, with the cells around it

    struct Case {
        const char* what;
        float maxRadius;
        engine::Color top;
    };
    const Case wholeView[] = {
        {"a stronger blur lays enough to show even on a smooth sky", 0.8f, {0.1f, 0.1f, 0.3f, 1}},
        {"a steep gradient is no smooth sky", 0.6f, {1, 1, 1, 1}},
    };
    for (const Case& c : wholeView) {
        DrawView w = View();
        w.depthOfField.maxRadius = c.maxRadius;
        w.quads = {sky};
        w.quads[0].topColor = c.top;
        w.quads[0].corners = Quad({0, 0, 30}, 8 * h, 0.5f * h).corners;  // a short quad: the steep one spans few pixels
        w.quads.push_back(Quad({0, 0, 31}, 8 * h, 8 * h));  // a plain background behind, for the rest of the view
        PixelBox blurs = Find(w).blurs;
        EXPECT_FALSE(blurs.empty()) << c.what;
    }
}

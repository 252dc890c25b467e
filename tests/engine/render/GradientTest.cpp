// Colour gradients: exact holds between equal keys, blending, fixed steps and their scene form.
#include <gtest/gtest.h>

#include "engine/reflect/Json.hpp"
#include "engine/render/Gradient.hpp"

using engine::Color;
using engine::Gradient;
using engine::GradientMode;

namespace {

// Sunrise under-colour: dark, then the dawn colour held exactly from 0.2 to 0.3, then pale.
const Color kDawn{1.0f, 0.8f, 0.16f, 1.0f};
// Colour keys and alpha keys are separate lists, each entry a value followed by its time. Alpha is
// 1 at both ends, so the results stay opaque and the tests can compare whole colours.
Gradient DawnGradient(GradientMode mode) {
    return Gradient({{{0.1f, 0.1f, 0.3f}, 0.0f}, {kDawn, 0.2f}, {kDawn, 0.3f}, {{1.0f, 1.0f, 0.78f}, 0.6f}},
                    {{1.0f, 0.0f}, {1.0f, 1.0f}}, mode);
}

// Returns whether the field reader accepted the value. Broken JSON text fails the test by itself,
// so a false result speaks of the gradient's content. Only the first error is handed out, as its
// place and message; without one, the string is left as it was.
bool ReadGradient(const char* json, Gradient& out, std::string* error = nullptr) {
    engine::Value v;
    engine::JsonError je;
    EXPECT_TRUE(engine::ParseJson(json, v, je)) << je.ToString();
    engine::FieldContext ctx;
    bool ok = engine::FieldTraits<Gradient>::Read(v, out, ctx);
    if (error && !ctx.errors.empty()) *error = ctx.errors.front().pointer + ": " + ctx.errors.front().message;
    return ok;
}

}  // namespace

TEST(Gradient, HoldsAKeyColourExactlyBetweenTwoEqualKeys) {
    for (GradientMode mode : {GradientMode::Blend, GradientMode::Fixed}) {
        Gradient g = DawnGradient(mode);
        // Every frame position of a 30 fps cycle that lands in the stretch must compare equal bit for bit.
        for (int i = 0; i <= 300; ++i) {
            // Walks from 0.2 to 0.3 in 300 steps, both ends included; step 150 is 0.25.
            float t = 0.2f + 0.1f * static_cast<float>(i) / 300.0f;
            Color c = g.Evaluate(t);
            // Compared exactly on purpose: blending two equal colours with weights that sum to 1
            // can still be off in the last bit. ASSERT ends the test at the first miss instead of
            // reporting hundreds.
            ASSERT_EQ(c, kDawn) << "t=" << t << " mode=" << static_cast<int>(mode);
        }
    }
}

TEST(Gradient, BlendsLinearlyAndClampsOutsideTheKeys) {
    Gradient g = DawnGradient(GradientMode::Blend);
    // 0.45 lies midway between the keys at 0.3 and 0.6, so green is (0.8 + 1) / 2 = 0.9 and blue
    // (0.16 + 0.78) / 2 = 0.47.
    Color mid = g.Evaluate(0.45f);  // halfway from dawn to the pale key
    EXPECT_FLOAT_EQ(mid.r, 1.0f);
    EXPECT_FLOAT_EQ(mid.g, 0.9f);
    EXPECT_FLOAT_EQ(mid.b, 0.47f);
    // The last key is at 0.6, so its colour holds from there on, and equally for times beyond 1.
    // Times before the first key take the first colour.
    EXPECT_EQ(g.Evaluate(0.9f), Color(1.0f, 1.0f, 0.78f, 1.0f));
    EXPECT_EQ(g.Evaluate(2.0f), Color(1.0f, 1.0f, 0.78f, 1.0f));
    EXPECT_EQ(g.Evaluate(-1.0f), Color(0.1f, 0.1f, 0.3f, 1.0f));
}

TEST(Gradient, FixedModeTakesTheNextKey) {
    // A key's colour covers the stretch that ends at its own time, that time included: 0.5 is
    // still red and 0.51 is already blue. The empty alpha list leaves the colours opaque.
    Gradient g({{Color::Black(), 0.25f}, {{1, 0, 0}, 0.5f}, {{0, 0, 1}, 1.0f}}, {}, GradientMode::Fixed);
    struct Case {
        float t;
        Color want;
    } cases[] = {{0.0f, Color::Black()}, {0.25f, Color::Black()}, {0.26f, {1, 0, 0}},
                 {0.5f, {1, 0, 0}},      {0.51f, {0, 0, 1}},      {1.0f, {0, 0, 1}}};
    for (const Case& c : cases) EXPECT_EQ(g.Evaluate(c.t), c.want) << "t=" << c.t;
}

TEST(Gradient, AlphaFollowsItsOwnKeys) {
    // Alpha goes from 0 at time 0 to 1 at time 0.5, so 0.25 gives 0.5, and after the last key it
    // holds at 1.
    Gradient g({{{1, 0, 0, 0.1f}, 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.5f}});
    EXPECT_EQ(g.Evaluate(0.25f), Color(1, 0, 0, 0.5f));  // the colour key's own alpha plays no part
    EXPECT_EQ(g.Evaluate(1.0f), Color(1, 0, 0, 1.0f));
    // A gradient without any keys is opaque white.
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

TEST(Gradient, ReadsItsSceneFormWithKeysInAnyOrder) {
    Gradient g;
    ASSERT_TRUE(ReadGradient(R"({"mode": "fixed",
        "colorKeys": [{"time": 1, "color": "#0000ff"}, {"time": 0.5, "color": [1, 0, 0]}],
        "alphaKeys": [{"time": 0, "alpha": 0.5}]})", g));
    EXPECT_EQ(g.mode, GradientMode::Fixed);
    // The key at 1 is listed before the one at 0.5, so this is red only if reading sorts the keys
    // by time. The single alpha key applies at every time.
    EXPECT_EQ(g.Evaluate(0.2f), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(g.Evaluate(0.7f), Color(0, 0, 1, 0.5f));
    // Written back, it reads to the same gradient.
    engine::Value written = engine::FieldTraits<Gradient>::Write(g);
    Gradient again;
    engine::FieldContext ctx;
    ASSERT_TRUE(engine::FieldTraits<Gradient>::Read(written, again, ctx));
    // Equality covers what the sampled times above would miss, such as a key lost or moved in
    // writing.
    EXPECT_EQ(again, g);
}

TEST(Gradient, ReportsBadSceneDataWithItsPlace) {
    // Each text is well-formed JSON with a single mistake, because only the first error is
    // compared. The place is a path into the data: a bad value is named itself, while a missing
    // time is reported at the key that lacks it.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"colorKeys": [{"time": 1.5, "color": "#fff000"}]})", "/colorKeys/0/time: a gradient key's time lies from 0 to 1"},
        {R"({"colorKeys": [{"color": "#fff000"}]})", "/colorKeys/0: a gradient key needs a \"time\" from 0 to 1"},
        {R"({"alphaKeys": [{"time": 0, "alpha": 2}]})", "/alphaKeys/0/alpha: alpha lies from 0 to 1"},
        {R"({"mode": "smooth"})", "/mode: unknown value \"smooth\"; expected one of blend, fixed"},
        {R"({"keys": []})", "/keys: unknown member 'keys'; a gradient has mode, colorKeys and alphaKeys"},
    };
    for (const Case& c : cases) {
        Gradient g;
        std::string error;
        // Reading must fail as well as report, so a misspelt member such as "keys" is refused and
        // not silently skipped.
        EXPECT_FALSE(ReadGradient(c.json, g, &error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

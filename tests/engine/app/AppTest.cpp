/*
 * Checks how pause, focus and quit events reach components, how a loss of focus ends a held key,
 * and what the frame rate and screen settings report. Scripted input lines raise events at given
 * times, the harness runs frames up to a time, and a probe component turns its callbacks into log
 * lines, so the order of the log is the order of delivery. The last test uses an App alone,
 * without a scene.
 */
#include <gtest/gtest.h>

#include "engine/app/App.hpp"
#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Component.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

// Writes each app event it receives to the log, with the entity's name.
class AppProbe : public Component {
public:
    void OnAppPause(bool paused) override { Say(paused ? "pause true" : "pause false"); }
    void OnAppFocus(bool focused) override { Say(focused ? "focus true" : "focus false"); }
    void OnAppQuit() override { Say("quit"); }
    void Update() override {
        if (runtime().input().GetKey(Key::Space)) Say("space held");
    }

private:
    void Say(const std::string& what);
};

void AppProbe::Say(const std::string& what) { Log(entity().name() + " " + what); }

void RegisterProbe(TypeRegistry& r) { r.Add<AppProbe>("AppProbe"); }

// The inactive entity stands between the two active ones, so a delivery that failed to skip it
// would show up in the middle of the expected log.
constexpr const char* kScene = R"({"entities": [
    {"name": "A", "components": [{"type": "AppProbe"}]},
    {"name": "Off", "active": false, "components": [{"type": "AppProbe"}]},
    {"name": "B", "components": [{"type": "AppProbe"}]}
]})";

TEST(App, PauseFocusAndQuitReachEveryActiveComponentInTheOrderRaised) {
    test::Harness h(RegisterProbe);
    ASSERT_TRUE(h.LoadText(kScene));
    // Two events share a time at 1 s and at 2 s. They must be delivered in the order written, each
    // to A and B before the next begins.
    h.Input("1 focus-lost\n1 pause\n2 resume\n2 focus-gained\n3 quit\n");
    h.RunUntil(0.9);
    EXPECT_TRUE(h.log().lines().empty());
    h.RunUntil(1);
    EXPECT_EQ(h.log().lines(), (std::vector<std::string>{"A focus false", "B focus false", "A pause true", "B pause true"}));
    h.log().Clear();
    h.RunUntil(3);
    EXPECT_EQ(h.log().lines(),
              (std::vector<std::string>{"A pause false", "B pause false", "A focus true", "B focus true", "A quit", "B quit"}));
    EXPECT_TRUE(h.runtime().app().quitDelivered());
}

TEST(App, LosingFocusReleasesHeldKeys) {
    test::Harness h(RegisterProbe);
    ASSERT_TRUE(h.LoadText(R"({"entities": [{"name": "A", "components": [{"type": "AppProbe"}]}]})"));
    // The hold alone would last until 5.5 s, so only the focus loss at 1 s can end it before the
    // run stops at 2 s.
    h.Input("0.5 hold Space 5\n1 focus-lost\n");
    h.RunUntil(0.9);
    EXPECT_TRUE(h.log().Contains("A space held"));
    h.RunUntil(2);
    // Held up to the frame of the focus loss, never after it.
    ASSERT_FALSE(h.log().lines().empty());
    EXPECT_EQ(h.log().lines().back(), "A focus false");
    EXPECT_EQ(h.log().Count("A focus false"), 1);
}

TEST(App, FrameRateAndOrientation) {
    App app;
    EXPECT_EQ(app.targetFrameRate(), -1);
    app.SetTargetFrameRate(30);
    EXPECT_EQ(app.targetFrameRate(), 30);
    EXPECT_EQ(app.orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(app.screenWidth(), 1080);
    EXPECT_EQ(app.screenHeight(), 1920);
    // Turning to landscape swaps the default 1080 by 1920. A size set afterwards replaces both
    // values as given.
    app.SetOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(app.screenWidth(), 1920);
    EXPECT_EQ(app.screenHeight(), 1080);
    app.SetScreenSize(720, 405);  // a front end reports its real size
    EXPECT_EQ(app.screenWidth(), 720);
    EXPECT_EQ(app.screenHeight(), 405);
}

}  // namespace
}  // namespace engine

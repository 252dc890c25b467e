// The campfire island played as a whole: the real scene, the real content, scripted taps at the fixed
// step, and what the player sees and the log says. Seed 2 gives rain on the first day, so the plants
// bear fruit on the second.
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/AudioMixer.hpp"
#include "engine/render/Camera.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/GameTypes.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/sky/MatColorController.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;
using game::SkyColor::MatColorController;

// One sky cycle is 180 s: dawn is held over 0.12..0.15 of it, dusk over 0.60..0.63, and the day ends
// when the 3 s sun turn and its 1 s settle are done.
constexpr double kDawn = 0.12 * 180;
constexpr double kDusk = 0.60 * 180;
constexpr double kDayEnd = kDusk + 3 + 1;
constexpr double kCycle = 180;

engine::RuntimeConfig Island(const std::string& dataDir, const std::string& now, std::uint64_t seed = 2) {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    config.dataDir = dataDir;
    config.now = now;
    config.seed = seed;
    return config;
}

std::string FreshDataDir(const std::string& name) {
    std::string dir = ::testing::TempDir() + "emberisle-content-" + name;
    std::filesystem::remove_all(dir);
    return dir;
}

struct Campfire : ::testing::Test {
    std::string dir = FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Harness h{game::RegisterAllTypes, Island(dir, "2026-12-23T20:00:00+09:00")};

    void SetUp() override { ASSERT_TRUE(h.LoadFile("campfire")); }

    game::Counter& counter() { return *h.Get<game::Counter>("Game/Counter"); }
    MatColorController& sky() { return *h.Get<MatColorController>("Game/Sky"); }
    bool Active(std::string_view path) { return h.Find(path)->activeInHierarchy(); }
    float Db(const char* parameter) {
        float db = 1;
        auto mixer = h.runtime().resources().Load<engine::AudioMixer>("main");
        EXPECT_TRUE(mixer && mixer->GetFloat(parameter, db)) << parameter;
        return db;
    }
};

TEST_F(Campfire, AFirstRunStartsAtNightWithTheFireBurningAndFullStamina) {
    h.Frame();
    EXPECT_TRUE(h.log().Contains("セーブデータがないのでセーブデータ作成"));
    EXPECT_EQ(counter().hp, 100);
    EXPECT_EQ(counter().scoreKinomi, 0);
    EXPECT_EQ(sky().day, 0);
    EXPECT_TRUE(MatColorController::NightNow);
    EXPECT_TRUE(Active("Sky/Stars"));
    EXPECT_FALSE(Active("World/Rain"));
    for (const char* s : {"SliderM", "SliderB", "SliderBr", "SliderS", "SliderSf"})
        EXPECT_EQ(h.Get<engine::Slider>(std::string("UI/SettingsMenu/") + s)->value(), 1.0f) << s;
    EXPECT_EQ(Db("volMaster"), 0);
    EXPECT_TRUE(h.log().Contains("DofON"));  // the switch starts on
    for (const char* p : {"Kinomi1", "Kinomi2", "Kinomi3"})
        EXPECT_EQ(h.Get<game::Kinomi>(std::string("World/Plants/") + p)->growLv, 0) << p;
}

TEST_F(Campfire, TheSkyPassesDawnAndDuskAndTheFirstDayEndsInRain) {
    h.RunUntil(kDawn - 0.1);
    EXPECT_FALSE(h.log().Contains("夜が明けた"));
    h.RunUntil(kDawn + 0.1);
    EXPECT_TRUE(h.log().Contains("夜が明けた"));
    EXPECT_FALSE(MatColorController::NightNow);

    h.RunUntil(kDusk - 0.1);
    EXPECT_FALSE(h.log().Contains("日が沈んだ"));
    h.RunUntil(kDusk + 0.1);
    EXPECT_TRUE(h.log().Contains("日が沈んだ"));
    EXPECT_EQ(sky().day, 0);

    h.RunUntil(kDayEnd + 0.1);
    EXPECT_TRUE(h.log().Contains("1日目"));
    EXPECT_EQ(sky().day, 1);
    EXPECT_TRUE(h.log().Contains("雨の日"));
    EXPECT_TRUE(Active("World/Rain"));
    EXPECT_FALSE(Active("Sky/SunPivot/Sun"));
    EXPECT_FALSE(Active("Sky/Stars"));
    EXPECT_TRUE(sky().isSmallFire);  // no cover over the fire yet

    // The rain ends with the next day end, which raises the nut-growth flag for the day that follows.
    h.RunUntil(kDayEnd + kCycle + 1.2);
    EXPECT_EQ(sky().day, 2);
    EXPECT_TRUE(sky().kinomiFlag);
    EXPECT_FALSE(Active("World/Rain"));
    EXPECT_TRUE(Active("Sky/SunPivot/Sun"));
    EXPECT_FALSE(sky().isSmallFire);
}

// Each tappable thing on the island must be reachable by a tap on it: nothing in front of it takes the
// ray (the log names what the ray hit).
TEST_F(Campfire, EveryTappablePropIsHitByATapOnIt) {
    const char* props[] = {"Kinomi1", "Kinomi2", "Kinomi3", "Kettle", "Marshmallow", "Radio", "Player"};
    const char* paths[] = {"World/Plants/Kinomi1", "World/Plants/Kinomi2", "World/Plants/Kinomi3", "World/Kettle",
                           "World/Marshmallow", "World/Radio", "World/Player"};
    for (int i = 0; i < 7; ++i) {
        double at = 1 + i;
        std::size_t seen = h.log().lines().size();
        h.Input(fmt::format("{} tap {}", at, paths[i]));
        h.RunUntil(at + 0.05);
        const auto& lines = h.log().lines();
        EXPECT_NE(std::find(lines.begin() + static_cast<long>(seen), lines.end(), props[i]), lines.end()) << paths[i];
        h.RunUntil(at + 0.9);  // past the avatar's 0.3 s tap block
    }
}

TEST_F(Campfire, TheSettingsMenuOpensFromTheMenuBarAndItsSlidersDriveTheMixer) {
    h.Input("1 tap UI/MenuBar/Entries/SettingsEntry");
    h.RunUntil(1.6);
    EXPECT_TRUE(Active("UI/SettingsDim"));
    auto* menu = h.Find("UI/SettingsMenu")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(menu->anchoredPosition().y, -400);

    h.Get<engine::Slider>("UI/SettingsMenu/SliderB")->SetValue(0.1f);
    EXPECT_LT(Db("volBGM"), -10);
    EXPECT_EQ(Db("volMaster"), 0);

    h.Input("2 tap UI/SettingsMenu/Dof");
    h.RunUntil(2.1);
    EXPECT_TRUE(h.log().Contains("DofOFF"));

    h.Input("2.5 tap UI/SettingsMenu/Close");
    h.RunUntil(3.5);
    EXPECT_FALSE(Active("UI/SettingsDim"));
    EXPECT_EQ(menu->anchoredPosition().y, 400);
}

TEST_F(Campfire, TheMenuBarSlidesAwayAndComesBack) {
    h.Input("1 tap UI/MenuBar/closebutton\n2 tap UI/openbutton");
    h.RunUntil(1.9);
    auto* bar = h.Find("UI/MenuBar")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(bar->anchoredPosition().y, -100);
    EXPECT_TRUE(Active("UI/openbutton"));
    h.RunUntil(3);
    EXPECT_EQ(bar->anchoredPosition().y, 140);
    EXPECT_FALSE(Active("UI/openbutton"));
    EXPECT_TRUE(Active("UI/MenuBar/closebutton"));
}

TEST_F(Campfire, TheSkyViewAndBackByTappingTheAvatar) {
    h.Input("1 tap UI/ButtonS\n4 tap World/Player");
    h.RunUntil(1.1);
    EXPECT_TRUE(Active("Rigs/SkyCamera"));
    EXPECT_FALSE(Active("UI/ButtonS"));
    h.RunUntil(4.1);
    EXPECT_TRUE(h.log().Contains("コハクをクリックしたよ"));
    EXPECT_FALSE(Active("Rigs/SkyCamera"));
    EXPECT_TRUE(Active("UI/ButtonS"));
}

// The whole evening: from an empty save through rain to a harvest, the settings changed, a quit,
// and a restart an hour later that brings it all back with the hour's stamina.
TEST(CampfireSession, RainRipensANutWhichIsHarvestedAndAllOfItComesBackAfterARestart) {
    std::string dir = FreshDataDir("session");
    double quitAt = 0;
    {
        Harness h{game::RegisterAllTypes, Island(dir, "2026-12-23T20:00:00+09:00")};
        ASSERT_TRUE(h.LoadFile("campfire"));
        auto* plant = h.Get<game::Kinomi>("World/Plants/Kinomi2");
        auto* counter = h.Get<game::Counter>("Game/Counter");
        // The day after the rain: every plant buds at once and bears fruit 31 s later.
        h.RunUntil(kDayEnd + kCycle + 0.1);
        ASSERT_TRUE(h.Get<MatColorController>("Game/Sky")->kinomiFlag);
        h.Frame();
        EXPECT_EQ(plant->growLv, 1);
        EXPECT_FALSE(plant->canGetKinomi);
        h.RunUntil(kDayEnd + kCycle + 32);
        EXPECT_EQ(plant->growLv, 3);
        EXPECT_TRUE(h.log().Contains("きのみがなるよ"));

        float before = counter->hp;
        double tap = h.now() + 0.5;
        h.Input(fmt::format("{} tap World/Plants/Kinomi2", tap));
        h.RunUntil(tap + 0.1);
        EXPECT_TRUE(h.log().Contains("きのみを1個手に入れ合計1個になった"));
        EXPECT_EQ(counter->scoreKinomi, 1);
        EXPECT_LT(counter->hp, before - 9);
        h.RunUntil(tap + 1.2);
        EXPECT_EQ(plant->growLv, 0);

        h.Get<engine::Slider>("UI/SettingsMenu/SliderBr")->SetValue(0.3f);
        h.Get<engine::Slider>("UI/SettingsMenu/SliderSf")->SetValue(0.6f);
        counter->hp = 40;
        quitAt = h.now() + 0.5;
        h.Input(fmt::format("{} quit", quitAt));
        h.RunUntil(quitAt + 0.1);
        EXPECT_TRUE(h.log().Contains("セーブ"));
    }
    // An hour after the first run began: 3600 s less the whole seconds it ran, one point each 5 s.
    int offline = 3600 - static_cast<int>(std::floor(std::ceil(quitAt * 30) / 30));
    Harness h{game::RegisterAllTypes, Island(dir, "2026-12-23T21:00:00+09:00")};
    ASSERT_TRUE(h.LoadFile("campfire"));
    h.Frame();
    auto* counter = h.Get<game::Counter>("Game/Counter");
    EXPECT_TRUE(h.log().Contains(fmt::format("オフラインでの経過時間:{}秒", offline))) << fmt::format("{}", fmt::join(h.log().lines(), "\n"));
    EXPECT_TRUE(h.log().Contains(fmt::format("オフライン獲得資源数:{}", offline / 5)));
    EXPECT_EQ(counter->hp, 100);  // 40 + over 600 points, capped at the maximum
    EXPECT_EQ(counter->scoreKinomi, 1);
    EXPECT_EQ(h.Get<MatColorController>("Game/Sky")->day, 2);
    EXPECT_EQ(h.Get<game::Kinomi>("World/Plants/Kinomi1")->growLv, 3);  // the two unpicked plants keep their fruit
    EXPECT_EQ(h.Get<game::Kinomi>("World/Plants/Kinomi2")->growLv, 0);
    EXPECT_EQ(h.Get<engine::Slider>("UI/SettingsMenu/SliderBr")->value(), 0.3f);
    EXPECT_EQ(h.Get<engine::Slider>("UI/SettingsMenu/SliderSf")->value(), 0.6f);
    EXPECT_EQ(h.Get<engine::Slider>("UI/SettingsMenu/SliderM")->value(), 1.0f);
}

}  // namespace

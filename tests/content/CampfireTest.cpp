// The campfire island played as a whole: the real scene, the real content, scripted taps at the fixed
// step, and what the player sees and the log says. Seed 6 gives rain on the first day, so the plants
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
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/GameTypes.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/progression/KaihouLevel.hpp"
#include "game/sky/MatColorController.hpp"
#include "tests/content/story/StoryPlay.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;
using game::SkyColor::MatColorController;

// One sky cycle is 90 s: dawn is held over 0.12..0.15 of it, dusk over 0.60..0.63, and the day ends
// when the 3 s sun turn and its 1 s settle are done.
constexpr double kCycle = 90;  // the sky's cycle (1 / coff of Game/Sky)
constexpr double kDawn = 0.12 * kCycle;
constexpr double kDusk = 0.60 * kCycle;
constexpr double kDayEnd = kDusk + 3 + 1;

engine::RuntimeConfig Island(const std::string& dataDir, const std::string& now, std::uint64_t seed = 6) {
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
        double at = 1 + 4 * i;  // the treats hold taps until the avatar has eaten or drunk
        std::size_t seen = h.log().lines().size();
        h.Input(fmt::format("{} tap {}", at, paths[i]));
        h.RunUntil(at + 0.05);
        const auto& lines = h.log().lines();
        EXPECT_NE(std::find(lines.begin() + static_cast<long>(seen), lines.end(), props[i]), lines.end()) << paths[i];
        h.RunUntil(at + 3.9);
    }
}

TEST_F(Campfire, AThoughtOfTheBigBirdSummonsItAndANutFeedsIt) {
    h.Input("1 tap UI/MenuBar/Entries/ThinkEntry\n"
            "1.8 tap UI/ThinkPanel/Input\n"
            "1.9 text デカイトリ\n"
            "2.2 tap UI/ThinkPanel/Send");
    h.RunUntil(2.3);
    EXPECT_TRUE(h.log().Contains("デカイトリ"));
    EXPECT_TRUE(Active("UI/FadePanel"));
    h.RunUntil(20);
    ASSERT_TRUE(Active("World/BigBirdPlace/Stand/BigBird"));
    EXPECT_FALSE(Active("UI/FadePanel"));
    EXPECT_FLOAT_EQ(h.Find("World/BigBirdPlace/Stand/BigBird")->transform().localScale().x, 0.1f);

    counter().scoreKinomi = 3;  // as if three nuts had been harvested
    h.Input("21 tap World/BigBirdPlace/Stand/BigBird");
    h.RunUntil(21.1);
    EXPECT_TRUE(h.log().Contains("デカイトリをクリックしたよ")) << h.log().lines().back();
    h.RunUntil(36);
    EXPECT_EQ(counter().scoreKinomi, 0);
    EXPECT_FALSE(Active("World/BigBirdPlace/Stand/BigBird"));
    EXPECT_FALSE(Active("UI/FadePanel"));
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

// The whole evening of a first session: from an empty save the prologue, then through rain to two
// harvests, the first chapter bought with the nuts, a fishing trip, a meal from the pot, a quit, and a
// restart an hour later that brings it all back with the hour's stamina.
struct Session {
    Harness& h;
    void Tap(std::string_view path) {
        double at = h.now() + 0.1;
        h.Input(fmt::format("{} tap {}", at, path));
        h.RunUntil(at + 0.05);
    }
    bool Active(std::string_view path) { return h.Find(path)->activeInHierarchy(); }
    // Runs until the entity shows, at most `limit` seconds of game time.
    bool WaitFor(std::string_view path, double limit) {
        double end = h.now() + limit;
        while (!Active(path) && h.now() < end) h.Frame();
        return Active(path);
    }
};

TEST(CampfireSession, AFirstEveningPlaysThroughAndComesBackAfterARestart) {
    std::string dir = FreshDataDir("session");
    double quitAt = 0;
    int stages[3] = {};
    {
        storyplay::Play story{Island(dir, "2026-12-23T20:00:00+09:00")};
        Harness& h = story.h();
        ASSERT_TRUE(h.LoadFile("campfire"));
        Session play{h};
        auto* counter = h.Get<game::Counter>("Game/Counter");
        auto* price = h.Get<engine::Button>("UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton");

        // The prologue: its picture-book page (closed with Enter, its button has the focus), its lines.
        h.Seconds(1);
        h.Input(fmt::format("{} press Submit", h.now() + 0.1));
        h.Seconds(0.5);
        story.Talk();
        EXPECT_EQ(h.Get<game::KaihouLevel>("Game/KaihouLevel")->storyLv, -1);

        // The cup's rainwater: every plant buds as the prologue ends and bears fruit 31 s later.
        EXPECT_TRUE(h.log().Contains("きのみがなるよ"));
        EXPECT_EQ(h.Get<game::Kinomi>("World/Plants/Kinomi1")->growLv, 1);
        h.Seconds(31.5);
        EXPECT_FALSE(price->interactable);

        float before = counter->hp;
        play.Tap("World/Plants/Kinomi1");
        h.Seconds(0.5);
        play.Tap("World/Plants/Kinomi2");
        EXPECT_TRUE(h.log().Contains("きのみを1個手に入れ合計2個になった"));
        EXPECT_NEAR(counter->hp, before - 20, 0.3);  // two harvests, and a few frames of refill
        double picked = h.now();
        while (h.Get<game::Kinomi>("World/Plants/Kinomi2")->growLv != 0 && h.now() < picked + 5) h.Frame();
        EXPECT_EQ(h.Get<game::Kinomi>("World/Plants/Kinomi2")->growLv, 0) << h.now() - picked;
        play.Tap("World/Plants/Kinomi3");
        h.Seconds(1);
        EXPECT_EQ(counter->scoreKinomi, 3);
        EXPECT_TRUE(price->interactable);  // three nuts: the first chapter's price

        // The first chapter: the price button opens it, reading it pays and unlocks fishing.
        play.Tap("UI/MenuBar/Entries/StoryEntry");
        h.Seconds(0.5);
        play.Tap("UI/StoryMenu/Chapters/Chapter1/Offer/PriceButton");
        EXPECT_TRUE(play.Active("UI/StoryMenu/Chapters/Chapter1/Opened"));
        play.Tap("UI/StoryMenu/Chapters/Chapter1/Opened/Read");
        EXPECT_EQ(counter->scoreKinomi, 0);
        story.Talk();
        EXPECT_EQ(h.Get<game::KaihouLevel>("Game/KaihouLevel")->storyLv, 1);
        EXPECT_TRUE(h.Get<engine::Button>("UI/MenuBar/Entries/FishingEntry")->interactable);
        EXPECT_TRUE(play.Active("UI/StoryMenu/Chapters/Chapter2"));
        play.Tap("UI/StoryMenu/Close");
        h.Seconds(0.5);

        // A fishing trip: out to the shore, a fish on the hook, reeled in, back to the fire.
        play.Tap("UI/MenuBar/Entries/FishingEntry");
        EXPECT_TRUE(play.Active("UI/FadePanel"));
        ASSERT_TRUE(play.WaitFor("UI/FishingHud/CatchButton", 60));
        EXPECT_TRUE(play.Active("Rigs/FishingCamera"));
        play.Tap("UI/FishingHud/CatchButton");
        h.Seconds(0.1);
        EXPECT_TRUE(h.log().Contains("さかなを1匹手に入れ合計1匹になった"));
        EXPECT_EQ(counter->scoreFish, 1);
        h.Seconds(3);
        play.Tap("UI/FishingHud/StopPanel/StopButton");
        h.Seconds(7);
        EXPECT_FALSE(play.Active("Rigs/FishingCamera"));
        EXPECT_FALSE(play.Active("UI/FadePanel"));
        EXPECT_FALSE(play.Active("World/Shore/Rod"));

        // The pot comes with the third chapter (here the story's unlock is called directly); a meal
        // spends the fish and fills stamina up.
        h.Input(fmt::format("{} call Game/KaihouLevel KaihouLevel.NabeKaihou", h.now() + 0.1));
        h.Seconds(0.2);
        ASSERT_TRUE(play.Active("World/Unlocks/Pot"));
        EXPECT_LT(counter->hp, counter->maxHp);
        play.Tap("World/Unlocks/Pot");
        h.Seconds(12);
        EXPECT_TRUE(h.log().Contains("体力全回復！"));
        EXPECT_EQ(counter->scoreFish, 0);
        EXPECT_GE(counter->hp, counter->maxHp);
        EXPECT_FALSE(play.Active("UI/FadePanel"));

        // The day after the rain: the rested plants bud again and bear fruit 31 s later.
        h.RunUntil(kDayEnd + kCycle + 0.1);
        ASSERT_TRUE(h.Get<MatColorController>("Game/Sky")->kinomiFlag);
        double flagged = h.now();
        while (h.Get<game::Kinomi>("World/Plants/Kinomi3")->growLv != 3 && h.now() < flagged + 40) h.Frame();
        play.Tap("World/Plants/Kinomi3");  // one fruit, so stamina is short of full at the quit
        h.Seconds(3);
        h.Get<engine::Slider>("UI/SettingsMenu/SliderBr")->SetValue(0.3f);
        h.Get<engine::Slider>("UI/SettingsMenu/SliderSf")->SetValue(0.6f);
        quitAt = h.now() + 0.5;
        h.Input(fmt::format("{} quit", quitAt));
        h.RunUntil(quitAt + 0.1);
        for (int i = 0; i < 3; ++i)
            stages[i] = h.Get<game::Kinomi>(fmt::format("World/Plants/Kinomi{}", i + 1))->growLv;
        EXPECT_TRUE(h.log().Contains("セーブ"));
        EXPECT_LT(counter->hp, 95);
    }
    // An hour after the first run began: the whole seconds of the hour left after the quit's frame, one
    // point each 5 s.
    int offline = static_cast<int>(std::floor(3600 - std::ceil(quitAt * 30 - 1e-6) / 30));
    Harness h{game::RegisterAllTypes, Island(dir, "2026-12-23T21:00:00+09:00")};
    ASSERT_TRUE(h.LoadFile("campfire"));
    h.Frame();
    Session play{h};
    auto* counter = h.Get<game::Counter>("Game/Counter");
    EXPECT_TRUE(h.log().Contains(fmt::format("オフラインでの経過時間:{}秒", offline)))
        << fmt::format("{}", fmt::join(h.log().lines(), "\n"));
    EXPECT_TRUE(h.log().Contains(fmt::format("オフライン獲得資源数:{}", offline / 5)));
    EXPECT_EQ(counter->hp, 100);  // short of full at the quit, filled by the offline hour
    EXPECT_EQ(counter->scoreKinomi, 1);
    EXPECT_EQ(counter->scoreFish, 0);
    EXPECT_EQ(h.Get<MatColorController>("Game/Sky")->day, 2);
    EXPECT_EQ(h.Get<game::KaihouLevel>("Game/KaihouLevel")->storyLv, 3);
    EXPECT_TRUE(h.Get<engine::Button>("UI/MenuBar/Entries/FishingEntry")->interactable);
    EXPECT_TRUE(play.Active("World/Unlocks/Pot"));
    EXPECT_TRUE(play.Active("UI/StoryMenu/Chapters/Chapter1/Opened"));
    EXPECT_FALSE(play.Active("UI/StoryMenu/Chapters/Chapter1/Offer"));
    for (int i = 0; i < 3; ++i)  // the two picked first have grown again since; the last was just picked
        EXPECT_EQ(h.Get<game::Kinomi>(fmt::format("World/Plants/Kinomi{}", i + 1))->growLv, stages[i]) << i;
    EXPECT_EQ(stages[2], 0);
    EXPECT_EQ(h.Get<engine::Slider>("UI/SettingsMenu/SliderBr")->value(), 0.3f);
    EXPECT_EQ(h.Get<engine::Slider>("UI/SettingsMenu/SliderSf")->value(), 0.6f);
    EXPECT_EQ(h.Get<engine::Slider>("UI/SettingsMenu/SliderM")->value(), 1.0f);
    EXPECT_FALSE(play.Active("UI/FadePanel"));
}

}  // namespace

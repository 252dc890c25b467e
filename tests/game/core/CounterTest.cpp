// The resource counter: gauges, labels, the count limit and spends, as a player sees them.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "tests/game/core/CoreFixture.hpp"

using engine::test::Harness;
using game::Counter;

namespace {

// Returns the text the label holds now. Labels follow the counter's fields only when a frame runs,
// so callers step a frame between setting a field and reading here.
std::string LabelText(Harness& h, const std::string& path) { return h.Get<engine::Text>(path)->text; }

// A file that cannot be opened gives an empty string, not an error, so a search in it ends in npos
// just as for a file without the text.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Deletes what an earlier run left and returns the path without creating the directory. Each test
// passes its own name, so one test's settings never show up in another's.
std::string FreshDataDir(const std::string& name) {
    std::string dir = ::testing::TempDir() + "emberisle-" + name;
    std::filesystem::remove_all(dir);
    return dir;
}

}  // namespace

TEST(Counter, GaugesShowStaminaBeforeTheFramesRefillAndLabelsShowWholePoints) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 3)")));
    auto* c = h.Get<Counter>("Game/Counter");
    h.Frame();  // starts
    c->hp = 37.9f;
    c->maxHp = 100;
    h.Frame();
    // The gauge got 37.9 before this frame's refill of 3 x 1/30 s added 0.1.
    EXPECT_FLOAT_EQ(h.Get<engine::Slider>("UI/HpGauge")->value(), 37.9f);
    EXPECT_FLOAT_EQ(h.Get<engine::Slider>("UI/HpGauge2")->value(), 37.9f);
    EXPECT_NEAR(c->hp, 38.0f, 1e-4);
    // The expected number is worked out from hp itself: 37.9 + 0.1 in float may land a hair below
    // or above 38, so a written-out 37 or 38 could be wrong.
    EXPECT_EQ(c->GetHpInt(), static_cast<int>(std::floor(c->hp)));
    EXPECT_EQ(LabelText(h, "UI/MaxHp"), "100");
    EXPECT_EQ(LabelText(h, "UI/MaxHp2"), "100");

    c->hp = 37.9f;
    // With no refill hp stays at 37.9, which the labels cut to 37; rounding would have given 38.
    c->hpTime = 0;
    h.Frame();
    EXPECT_EQ(LabelText(h, "UI/Hp"), "37");
    EXPECT_EQ(LabelText(h, "UI/Hp2"), "37");
    // The maximum's label keeps its fraction, unlike the stamina label, which shows whole points
    // only.
    c->maxHp = 100.5f;
    c->scoreKinomi = 12;
    c->scoreFish = 3;
    h.Frame();
    EXPECT_EQ(LabelText(h, "UI/MaxHp"), "100.5");
    EXPECT_EQ(LabelText(h, "UI/Kinomi"), "12");
    EXPECT_EQ(LabelText(h, "UI/Fish2"), "3");
}

TEST(Counter, RefillStopsOnlyOnceTheCapIsPassed) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 30)")));
    auto* c = h.Get<Counter>("Game/Counter");
    h.Frame();
    // Just under the cap, so the frame still refills: 30 per second for 1/30 s adds about 1 point,
    // taking 99.999 to roughly 100.999.
    c->hp = c->maxHp - 0.001f;
    h.Frame();
    float after = c->hp;
    EXPECT_GT(after, c->maxHp);  // the last step may carry it past the cap
    h.Frame();
    // Exact equality shows both halves of the rule: above the cap nothing more is added, and the
    // overshoot is not pulled back to maxHp either.
    EXPECT_EQ(c->hp, after);
}

TEST(Counter, CountLimitLogsTheTotalAndFlushesThenStops) {
    std::string dir = FreshDataDir("count-limit");
    Harness h(game::RegisterAllTypes, {.dataDir = dir});
    ASSERT_TRUE(h.LoadText(coretest::CounterScene()));
    auto* c = h.Get<Counter>("Game/Counter");
    // One below the limit, so the first call still counts and the second meets the limit.
    c->scoreKinomi = 999998;
    auto& store = engine::SettingsStore::Of(h.runtime());
    store.SetInt("probe", 1);  // reaches the file only with a flush
    c->CountKinomi();
    EXPECT_EQ(c->scoreKinomi, 999999);
    EXPECT_TRUE(h.log().Contains("きのみを1個手に入れ合計999999個になった"));
    // The write may still be under way when the count returns, so the file is read only after this
    // wait.
    ASSERT_TRUE(store.WaitForWrites());
    EXPECT_NE(ReadFile(dir + "/" + "settings.json").find("probe"), std::string::npos);
    h.log().Clear();
    c->CountKinomi();
    EXPECT_EQ(c->scoreKinomi, 999999);
    // At the limit the call does nothing at all, so not even the usual total is logged.
    EXPECT_TRUE(h.log().lines().empty());

    c->scoreFish = 999998;
    // The limit is tested before the add: 999998 is still below it, so all 5 go in and the total
    // passes 999999.
    c->addFish = 5;
    c->CountFish();  // no clamp after the add
    EXPECT_EQ(c->scoreFish, 1000003);
    EXPECT_TRUE(h.log().Contains("さかなを5匹手に入れ合計1000003匹になった"));
}

TEST(Counter, UseFishRefusesAPartialSpendWithoutAFlush) {
    std::string dir = FreshDataDir("use-fish");
    Harness h(game::RegisterAllTypes, {.dataDir = dir});
    ASSERT_TRUE(h.LoadText(coretest::CounterScene()));
    auto* c = h.Get<Counter>("Game/Counter");
    auto& store = engine::SettingsStore::Of(h.runtime());
    c->scoreFish = 2;
    store.SetInt("probe", 1);
    // Asking for 3 with 2 in hand takes nothing, rather than taking the 2 that are there.
    c->UseFish(3);
    EXPECT_EQ(c->scoreFish, 2);
    // Without this wait a flush made by mistake might not have reached the file yet, and the check
    // below would pass wrongly.
    ASSERT_TRUE(store.WaitForWrites());
    // Holds if there is no settings file, or if there is one without the probe.
    EXPECT_FALSE(std::filesystem::exists(dir + "/settings.json") &&
                 ReadFile(dir + "/settings.json").find("probe") != std::string::npos);
    c->scoreFish = 3;
    // A spend equal to the count is allowed and leaves 0. Its flush also carries out the probe
    // stored before the refused spend.
    c->UseFish(3);
    EXPECT_EQ(c->scoreFish, 0);
    ASSERT_TRUE(store.WaitForWrites());
    EXPECT_NE(ReadFile(dir + "/settings.json").find("probe"), std::string::npos);
}

TEST(Counter, HugeGainsStopAtTheLargestCount) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(coretest::CounterScene()));
    auto* c = h.Get<Counter>("Game/Counter");
    // Below the count limit, so the gain is accepted; 999990 + INT_MAX does not fit an int and
    // must stop at INT_MAX instead of wrapping to a negative count.
    c->scoreKinomi = 999990;
    c->addKinomi = INT_MAX;
    c->CountKinomi();
    EXPECT_EQ(c->scoreKinomi, INT_MAX);
    c->AddGetFish(INT_MAX);
    EXPECT_EQ(c->addFish, INT_MAX);
    // The lower end is held in the same way, which the counts above never reach.
    EXPECT_EQ(game::SaturatingAdd(INT_MIN, -1), INT_MIN);
}

TEST(Counter, NoHpShakesBothGaugesAndEndsWhereTheyWere) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(coretest::CounterScene()));
    h.Frame();
    auto* gauge = h.Find("UI/HpGauge");
    auto* gauge2 = h.Find("UI/HpGauge2");
    engine::Vector3 rest = gauge->transform().localPosition();
    engine::Vector3 rest2 = gauge2->transform().localPosition();
    h.Get<Counter>("Game/Counter")->NoHp();
    // 0.2 s falls within the shake; the further 0.4 s below takes it past its end.
    h.Seconds(0.2);
    EXPECT_NE(gauge->transform().localPosition(), rest);
    EXPECT_NE(gauge2->transform().localPosition(), rest2);
    h.Seconds(0.4);
    // Compared exactly, since a small offset left by each shake would add up and let the gauge
    // drift.
    EXPECT_EQ(gauge->transform().localPosition(), rest);
    EXPECT_EQ(gauge2->transform().localPosition(), rest2);
}

TEST(Counter, DumpsItsFieldsInTheirDeclaredOrderGaugesIncluded) {
    Harness h(game::RegisterAllTypes);
    const engine::TypeInfo* type = h.runtime().types().Find("Counter");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (const engine::FieldInfo* f : type->AllFields()) names.push_back(f->name);
    const std::vector<std::string> declared = {
        "hp", "hpint", "hpTime", "maxHp", "hpSlider", "slider", "hpSlider2", "slider2", "ScoreHpText", "ScoreHpText2",
        "maxHpText", "maxHpText2", "scoreKinomi", "addKinomi", "ScoreKinomiText", "scoreFish", "addFish",
        "ScoreFishText", "ScoreFishText2"};
    // Comparing whole vectors makes a moved, missing or extra field fail, so a new field has to be
    // entered in this list at its declared place.
    EXPECT_EQ(names, declared);
}

TEST(Counter, StaminaBeyondTheIntRangeShowsTheLargestWholeNumber) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)")));
    auto* c = h.Get<Counter>("Game/Counter");
    // 3e9 is above INT_MAX (2147483647), and in C++ casting a float outside the int range is
    // undefined, so the conversion has to clamp first.
    c->hp = 3e9f;  // as a damaged store could load it
    c->maxHp = 3e9f;
    h.Frame();
    EXPECT_EQ(c->GetHpInt(), INT_MAX);
    EXPECT_EQ(LabelText(h, "UI/Hp"), "2147483647");
    c->hp = -3e9f;
    h.Frame();
    EXPECT_EQ(LabelText(h, "UI/Hp"), "-2147483648");
}

TEST(Counter, CallsWithNumbersBeyondTheParameterChangeNothing) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)")));
    // 2147483648 is one more than an int holds. 4294967301 is 2^32 + 5, which cut to 32 bits would
    // become 5 and raise addKinomi from 1 to 6. All three calls are due at time 0, so one frame
    // handles them.
    h.Input("0 call Game/Counter Counter.UseKinomi 2147483648\n"
            "0 call Game/Counter Counter.AddMaxHp 1e300\n"
            "0 call Game/Counter Counter.AddGetKinomi 4294967301\n");
    h.Frame();
    auto* c = h.Get<Counter>("Game/Counter");
    EXPECT_EQ(c->scoreKinomi, 0);
    EXPECT_EQ(c->maxHp, 100);
    EXPECT_EQ(c->addKinomi, 1);
    EXPECT_TRUE(h.log().Contains(
        "input line 2: operation 'AddMaxHp' takes int; 1e300 is outside the range of int, -2147483648 to 2147483647"));
}

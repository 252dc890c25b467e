// The saved state: what the store holds after leaving the app, and what a start makes of it.
#include <gtest/gtest.h>

#include <limits>

#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/activities/Kinomi.hpp"
#include "game/core/Counter.hpp"
#include "game/core/SaveLoadManager.hpp"
#include "game/sky/MatColorController.hpp"
#include "tests/game/core/CoreFixture.hpp"

using engine::test::Harness;

namespace {

// Builds the JSON of one slider entity; the name goes in unescaped, so it must hold no quotes or
// backslashes. The starting value 0.5 matches neither the loaded default (1) nor the 0.25 some
// tests use, so a slider that loading or a test has changed can be told from an untouched one.
std::string Volume(const std::string& name) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0.5}}]})";
}

// The counter scene plus everything the saved state reaches: volumes, a toggle, the sky's day counter,
// three plants, and the roots whose activity it keeps (A with a child B, and two children named Twin).
std::string SaveScene() {
    // The second argument starts with a comma because its entities continue a list already begun
    // by the counter scene. The "@" references name entities by path, so renaming a volume or
    // moving a plant means changing the fields of Saver as well. B and the second Twin start
    // inactive while A, Pair and the first Twin start active, which gives the tests both states to
    // save and to flip.
    return coretest::CounterScene(R"("hpTime": 0)", R"(,
      {"name": "Settings", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
                                      Volume("M") + "," + Volume("B") + "," + Volume("Br") + "," + Volume("S") + "," +
                                      Volume("Sf") + R"(,
        {"name": "Dof", "components": [{"type": "RectTransform"}, {"type": "Toggle", "fields": {"isOn": true}}]}]},
      {"name": "Sky", "components": [{"type": "MatColorController", "fields": {"minGValue": 0, "maxGValue": 1,
          "minValue": 2, "maxValue": 3, "minSSValue": 1, "maxSSValue": 2}}]},
      {"name": "Plants", "children": [
        {"name": "K1", "components": [{"type": "SpriteRenderer"}, {"type": "Kinomi", "fields": {"counter": "@Game/Counter", "matColorController": "@Sky", "needHp": 5}}]},
        {"name": "K2", "components": [{"type": "SpriteRenderer"}, {"type": "Kinomi", "fields": {"counter": "@Game/Counter", "matColorController": "@Sky", "needHp": 5}}]},
        {"name": "K3", "components": [{"type": "SpriteRenderer"}, {"type": "Kinomi", "fields": {"counter": "@Game/Counter", "matColorController": "@Sky", "needHp": 5}}]}]},
      {"name": "A", "children": [{"name": "B", "active": false}]},
      {"name": "Pair", "children": [{"name": "Twin"}, {"name": "Twin", "active": false}]},
      {"name": "Saver", "components": [{"type": "SaveLoadManager", "fields": {
          "counter": "@Game/Counter", "sliderM": "@Settings/M", "sliderB": "@Settings/B", "sliderBr": "@Settings/Br",
          "sliderS": "@Settings/S", "sliderSf": "@Settings/Sf", "matColorController": "@Sky",
          "gameObj": "@A", "uiObj": ["@Pair"], "kinomi1": "@Plants/K1", "kinomi2": "@Plants/K2", "kinomi3": "@Plants/K3",
          "toggleDof": "@Settings/Dof"}}]})");
}

// The store belongs to the harness's runtime and is usable before a scene is loaded, which lets a
// test put saved values in place first.
engine::SettingsStore& Store(Harness& h) { return engine::SettingsStore::Of(h.runtime()); }

}  // namespace

TEST(SaveLoad, AFirstRunStartsFromTheDefaults) {
    Harness h(game::RegisterAllTypes);
    // No frame is run in this test: loading the scene is enough for the saved state to be applied.
    ASSERT_TRUE(h.LoadText(SaveScene()));
    EXPECT_EQ(h.runtime().app().targetFrameRate(), 30);
    EXPECT_TRUE(h.log().Contains("ロード"));
    auto* c = h.Get<game::Counter>("Game/Counter");
    EXPECT_EQ(c->hp, 100);
    EXPECT_EQ(c->maxHp, 100);
    EXPECT_EQ(c->scoreKinomi, 0);
    EXPECT_EQ(c->scoreFish, 0);
    EXPECT_EQ(c->addKinomi, 1);
    EXPECT_EQ(c->addFish, 1);
    EXPECT_EQ(h.Get<game::SkyColor::MatColorController>("Sky")->day, 0);
    EXPECT_EQ(h.Get<game::Kinomi>("Plants/K2")->growLv, 0);
    // The scene puts these sliders at 0.5, so a value of 1 shows that loading wrote to them.
    for (const char* s : {"Settings/M", "Settings/B", "Settings/Br", "Settings/S", "Settings/Sf"})
        EXPECT_EQ(h.Get<engine::Slider>(s)->value(), 1.0f) << s;  // the stored default 100, clamped to full
    EXPECT_TRUE(h.Get<engine::Toggle>("Settings/Dof")->isOn());
    // B is inactive in the scene and the store holds no key for it, so its activity stays as it
    // was.
    EXPECT_FALSE(h.Find("A/B")->activeSelf());
}

TEST(SaveLoad, TheSaveSetWritesEveryKeyAndTheActivitySnapshot) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(SaveScene()));
    // The values are changed after the start, since loading would overwrite anything set earlier.
    h.Frame();
    auto* c = h.Get<game::Counter>("Game/Counter");
    c->hp = 42.5f;
    c->scoreKinomi = 7;
    c->scoreFish = 3;
    h.Get<game::SkyColor::MatColorController>("Sky")->day = 4;
    h.Get<engine::Slider>("Settings/B")->SetValue(0.25f);
    h.Get<engine::Toggle>("Settings/Dof")->SetIsOn(false);
    h.Input("0.5 quit");
    h.RunUntil(0.5);
    EXPECT_TRUE(h.log().Contains("セーブ"));
    auto& s = Store(h);
    // 42.5 and 0.25 have exact binary forms, so comparing floats for equality is sound here.
    EXPECT_EQ(s.GetFloat("Hp"), 42.5f);
    EXPECT_EQ(s.GetInt("ScoreKinomi"), 7);
    EXPECT_EQ(s.GetInt("ScoreFish"), 3);
    EXPECT_EQ(s.GetFloat("MaxHp"), 100);
    EXPECT_EQ(s.GetInt("AddKinomi"), 1);
    EXPECT_EQ(s.GetInt("Day"), 4);
    EXPECT_EQ(s.GetFloat("volBGM"), 0.25f);
    // This test never moves the master slider, so what is saved is the full volume that loading
    // gave it.
    EXPECT_EQ(s.GetFloat("volMaster"), 1.0f);
    EXPECT_EQ(s.GetInt("GrowLv1"), 0);
    EXPECT_EQ(s.GetInt("DofSetting"), 2);
    // A root named A with a child B: AA and AB.
    EXPECT_EQ(s.GetInt("AA"), 1);
    // A key is the root's name followed directly by the object's own name, and the root has an
    // entry too. Active is written as 1 and inactive as 2; B is inactive in the scene, hence 2.
    EXPECT_EQ(s.GetInt("AB"), 2);
    // Two children of one name share a key: the last one walked (inactive) wins.
    EXPECT_EQ(s.GetInt("PairPair"), 1);
    EXPECT_EQ(s.GetInt("PairTwin"), 2);
}

TEST(SaveLoad, AStartLoadsWhatWasSaved) {
    Harness h(game::RegisterAllTypes);
    // The store must be filled before LoadText, because the start reads it during that call.
    auto& s = Store(h);
    s.SetInt("ScoreKinomi", 12);
    s.SetFloat("Hp", 55.5f);
    s.SetFloat("MaxHp", 120);
    s.SetInt("Day", 9);
    // The number in the key picks the plant: GrowLv3 goes to the one wired as kinomi3, which is
    // K3.
    s.SetInt("GrowLv3", 3);
    s.SetFloat("volSE", 0.5f);
    s.SetInt("DofSetting", 2);
    s.SetInt("AB", 1);          // activates the child
    s.SetInt("PairTwin", 2);    // deactivates both twins
    s.SetInt("AA", 7);          // neither 1 nor 2: as the scene has it
    ASSERT_TRUE(h.LoadText(SaveScene()));
    auto* c = h.Get<game::Counter>("Game/Counter");
    EXPECT_EQ(c->scoreKinomi, 12);
    EXPECT_EQ(c->hp, 55.5f);
    EXPECT_EQ(c->maxHp, 120);
    EXPECT_EQ(h.Get<game::SkyColor::MatColorController>("Sky")->day, 9);
    EXPECT_EQ(h.Get<game::Kinomi>("Plants/K3")->growLv, 3);
    EXPECT_EQ(h.Get<engine::Slider>("Settings/S")->value(), 0.5f);
    EXPECT_FALSE(h.Get<engine::Toggle>("Settings/Dof")->isOn());
    EXPECT_TRUE(h.Find("A/B")->activeSelf());
    EXPECT_TRUE(h.Find("A")->activeSelf());
    // The second twin was inactive already; the first one turning inactive is what proves that the
    // shared key reaches both.
    for (engine::Entity* twin : h.Find("Pair")->children()) EXPECT_FALSE(twin->activeSelf());
}

// The store keeps such values bit for bit; a stamina of NaN would never again exceed a cost.
TEST(SaveLoad, ANumberThatIsNoNumberCountsAsAbsentAndIsNamed) {
    Harness h(game::RegisterAllTypes);
    auto& s = Store(h);
    s.SetFloat("Hp", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("MaxHp", std::numeric_limits<float>::infinity());
    s.SetFloat("volSE", -std::numeric_limits<float>::infinity());
    // One ordinary number among the bad ones shows that they are rejected key by key, not by
    // dropping the whole save.
    s.SetFloat("volBGM", 0.25f);
    ASSERT_TRUE(h.LoadText(SaveScene()));
    auto* c = h.Get<game::Counter>("Game/Counter");
    EXPECT_EQ(c->hp, 100);
    EXPECT_EQ(c->maxHp, 100);
    // Clamping minus infinity to the slider's range would give 0, so 1 shows that the default was
    // used instead.
    EXPECT_EQ(h.Get<engine::Slider>("Settings/S")->value(), 1.0f);
    EXPECT_EQ(h.Get<engine::Slider>("Settings/B")->value(), 0.25f);
    EXPECT_TRUE(h.log().Contains("セーブデータ Hp の値 NaN は数ではないので無視"));
    EXPECT_TRUE(h.log().Contains("セーブデータ MaxHp の値 +∞ は数ではないので無視"));
    EXPECT_TRUE(h.log().Contains("セーブデータ volSE の値 -∞ は数ではないので無視"));
    EXPECT_FALSE(h.log().Contains("セーブデータ volBGM"));
}

TEST(SaveLoad, GoingToTheBackgroundSavesOnceAndComingBackLogsOnce) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(SaveScene()));
    h.Frame();
    auto* c = h.Get<game::Counter>("Game/Counter");
    c->hp = 30;
    // One trip to the background arrives as two pairs of events: focus loss then pause, resume
    // then focus gain. The second event of a pair must have no effect.
    h.Input("0.2 focus-lost\n0.4 pause\n0.6 resume\n0.8 focus-gained");
    h.RunUntil(0.3);
    EXPECT_EQ(Store(h).GetFloat("Hp"), 30.0f);  // saved on the focus loss
    // Changing the value between the two events exposes a second save: the store would then hold
    // 60 instead of 30.
    c->hp = 60;
    h.RunUntil(0.5);
    EXPECT_EQ(Store(h).GetFloat("Hp"), 30.0f);  // the pause that follows does not save again
    h.RunUntil(0.9);
    EXPECT_EQ(h.log().Count("アプリがバックグラウンドから復帰"), 1);
    // The background save shows in the store but does not log this message, whereas a quit logs it
    // once.
    EXPECT_EQ(h.log().Count("セーブ"), 0);
}

TEST(SaveLoad, QuitSavesAlsoFromTheBackground) {
    Harness h(game::RegisterAllTypes);
    ASSERT_TRUE(h.LoadText(SaveScene()));
    h.Frame();
    auto* c = h.Get<game::Counter>("Game/Counter");
    c->hp = 30;
    h.Input("0.2 pause");
    h.RunUntil(0.3);
    // The pause has already stored 30. With 70 set while in the background, the store can reach 70
    // only if the quit saves again, so the rule of one save per trip must not hold back a quit.
    c->hp = 70;
    h.Input("0.4 quit");
    h.RunUntil(0.4);
    EXPECT_EQ(h.log().Count("セーブ"), 1);
    EXPECT_EQ(Store(h).GetFloat("Hp"), 70.0f);
}

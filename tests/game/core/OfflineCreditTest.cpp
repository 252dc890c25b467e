// The offline credit: how long the app was away, in whole stamina points added at start, capped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/DateTime.hpp"
#include "engine/app/PackedDate.hpp"
#include "engine/app/WallClock.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/Counter.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/OnlineManager.hpp"
#include "tests/engine/app/ZoneScope.hpp"
#include "tests/game/core/CoreFixture.hpp"

using engine::test::Harness;

namespace {

constexpr std::int64_t kTicks = engine::kTicksPerSecond;

// Writes the time record as the game would have written it `secondsAgo` before the clock's now.
void StoreLeftAt(Harness& h, double secondsAgo) {
    auto& clock = engine::WallClock::Of(h.runtime());
    // The product is formed in double before the cast, so half seconds such as 12.5 survive. A
    // negative secondsAgo puts the record after the clock's now.
    std::int64_t utc = clock.UtcNow() - static_cast<std::int64_t>(secondsAgo * kTicks);
    // The offset is looked up for the stored moment, not for now, because the two differ when a
    // daylight saving change lies between them.
    std::int64_t offset = clock.zone().UtcOffsetAt(utc);
    std::int64_t packed = engine::PackLocalDate(utc + offset, offset);
    engine::SettingsStore::Of(h.runtime())
        .SetString("OfflineTimeMnager01SaveKey", "{\"dateTimeString\":\"" + std::to_string(packed) + "\"}");
}

// One absence and what must come of it. Five seconds earn one point: 14 s gives 2 points with 4 s
// left over, so stamina goes from 50 to 52.
struct Credit {
    double secondsAgo;
    float hpBefore;
    // The absence in whole seconds, after rounding and never below 0.
    float elapsed;
    int points;
    // The seconds that did not make up a full point, as text, because it is matched against the
    // log with its three decimals.
    const char* remainder;
    float hpAfter;
};

}  // namespace

TEST(OfflineCredit, TurnsTheAbsenceIntoWholePointsCappedAtTheMaximum) {
    const Credit cases[] = {
        {14, 50, 14, 2, "4.000", 52},
        {12.5, 50, 12, 2, "2.000", 52},     // ties to even
        {13.5, 50, 14, 2, "4.000", 52},
        {4, 50, 4, 0, "4.000", 50},
        {3 * 86400, 50, 3 * 86400, 51840, "0.000", 100},  // far above the cap: exactly the maximum
        {15, 99.5f, 15, 3, "0.000", 100},
        {-3600, 50, 0, 0, "0.000", 50},   // the clock was set back below the stored time
    };
    // Traced for the less plain cases: 12.5 s rounds to 12 and 13.5 s to 14, so both give 2 points
    // but leave 2 s and 4 s. Three days are 259200 s or 51840 points, yet stamina ends at 100.
    // From 99.5 the 3 points of 15 s stop at 100 as well.
    for (const Credit& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        Harness h(game::RegisterAllTypes, {.now = "2026-12-23T07:00:00+09:00"});
        StoreLeftAt(h, c.secondsAgo);
        // The time record has to be stored before this, as it is read when the scene starts.
        // hpTime 0 keeps the ordinary refill out, so any change in stamina is the credit alone.
        ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
        auto* counter = h.Get<game::Counter>("Game/Counter");
        counter->hp = c.hpBefore;  // as the saved state would have loaded it
        h.Frame();
        EXPECT_EQ(game::OfflineTimeManager::instance->ElapsedTimeInSeconds(), c.elapsed);
        // The points are reported in full even when the cap lets only some of them count, as with
        // 51840.
        EXPECT_EQ(h.Get<game::OnlineManager>("Online")->GetResourceNum, c.points);
        EXPECT_TRUE(h.log().Contains(std::string("資源獲得に達さなくて余った時間:") + c.remainder));
        EXPECT_EQ(counter->hp, c.hpAfter);
    }
}

TEST(OfflineCredit, FirstRunCreditsNothingAndWritesNothingUntilLeft) {
    Harness h(game::RegisterAllTypes, {.now = "2026-12-23T07:00:00+09:00"});
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
    h.Frame();
    // Two records are missing, the time record and the OnlineManager's own, so the line comes
    // twice.
    EXPECT_EQ(h.log().Count("セーブデータがないのでセーブデータ作成"), 2);
    EXPECT_TRUE(h.log().Contains("オフラインでの経過時間:0秒"));
    auto& store = engine::SettingsStore::Of(h.runtime());
    // Starting up only measures; the record first appears when the app is paused or loses focus.
    EXPECT_FALSE(store.HasKey("OfflineTimeMnager01SaveKey"));
    h.Input("0.5 pause");
    h.RunUntil(0.5);
    EXPECT_TRUE(h.log().Contains("アプリが中断されたのでセーブ"));
    EXPECT_EQ(store.GetString("OnlineManager00"), R"({"SaveResources":0,"SecondsToNextResourceTimer":0.0})");
    std::string record = store.GetString("OfflineTimeMnager01SaveKey");
    std::int64_t packed = engine::WallClock::Of(h.runtime()).NowPacked();  // the clock stood still since the save
    EXPECT_LT(packed, 0);  // kind local sets the top bit
    EXPECT_EQ(record, "{\"dateTimeString\":\"" + std::to_string(packed) + "\"}");
}

TEST(OfflineCredit, ADamagedRecordCountsAsNoneAndIsRewritten) {
    // Three kinds of damage: text that is not JSON, JSON whose value is no number, and the largest
    // 64-bit number, which parses as an integer but is not accepted as a date.
    for (const char* text : {"not json", R"({"dateTimeString":"soon"})", R"({"dateTimeString":"9223372036854775807"})"}) {
        SCOPED_TRACE(text);
        Harness h(game::RegisterAllTypes, {.now = "2026-12-23T07:00:00+09:00"});
        auto& store = engine::SettingsStore::Of(h.runtime());
        store.SetString("OfflineTimeMnager01SaveKey", text);
        // Both records get the same damaged text, so each component has to cope with it.
        store.SetString("OnlineManager00", text);
        ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
        h.Frame();
        EXPECT_TRUE(h.log().Contains("オフラインでの経過時間:0秒"));
        // Some log line must name the damaged key; only the key is looked for, so the wording
        // around it is free to change.
        bool namedKey = false;
        for (const auto& line : h.log().lines()) namedKey |= line.find("OfflineTimeMnager01SaveKey") != std::string::npos;
        EXPECT_TRUE(namedKey);
        // Losing focus saves just as a pause does, and replaces both damaged records with
        // well-formed ones.
        h.Input("0.2 focus-lost");
        h.RunUntil(0.2);
        EXPECT_EQ(store.GetString("OnlineManager00"), R"({"SaveResources":0,"SecondsToNextResourceTimer":0.0})");
        // rfind with position 0 tests for a prefix. The minus sign shows a local date was written,
        // as that kind makes the packed number negative.
        EXPECT_EQ(store.GetString("OfflineTimeMnager01SaveKey").rfind("{\"dateTimeString\":\"-", 0), 0u);
    }
}

TEST(OfflineCredit, AnAncientRecordFillsStaminaAndNeverLowersIt) {
    Harness h(game::RegisterAllTypes, {.now = "2026-12-23T07:00:00+09:00"});
    // Year 1: far more seconds than a 32-bit count holds.
    std::int64_t packed = engine::PackDate(0, engine::DateKind::Utc);
    engine::SettingsStore::Of(h.runtime())
        .SetString("OfflineTimeMnager01SaveKey", "{\"dateTimeString\":\"" + std::to_string(packed) + "\"}");
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
    // Starts low so that the full refill shows; a seconds count that wrapped to a negative number
    // could have taken stamina away instead.
    h.Get<game::Counter>("Game/Counter")->hp = 10;
    h.Frame();
    // The count stops at the 32-bit limit. A float cannot hold 2147483647 exactly, and the nearest
    // value is 2147483648.
    EXPECT_EQ(game::OfflineTimeManager::instance->ElapsedTimeInSeconds(), 2147483648.0f);
    EXPECT_EQ(h.Get<game::Counter>("Game/Counter")->hp, 100);
}

// The game writes only kind local; values of kinds unspecified and UTC hold wall-clock ticks as they
// stand, so 14 s before the local wall clock is 14 s away in any zone, never the zone's offset more.
TEST(OfflineCredit, RecordsOfTheOtherKindsAreLocalWallClockTicks) {
    // Tokyo is nine hours from UTC, so converting the record by the zone would move it by 32400 s
    // and the result could not be 14.
    engine::test::ZoneScope zone("Asia/Tokyo");
    for (engine::DateKind kind : {engine::DateKind::Unspecified, engine::DateKind::Utc}) {
        SCOPED_TRACE(static_cast<int>(kind));
        game::OfflineTimeManager::instance = nullptr;
        Harness h(game::RegisterAllTypes, {.now = "2026-12-23T07:00:00+09:00"});
        // Takes the local wall clock's ticks, not UTC ones, and packs them unchanged under either
        // kind.
        std::int64_t wallTicks = engine::WallClock::Of(h.runtime()).Now().ticks - 14 * kTicks;
        engine::SettingsStore::Of(h.runtime())
            .SetString("OfflineTimeMnager01SaveKey",
                       "{\"dateTimeString\":\"" + std::to_string(engine::PackDate(wallTicks, kind)) + "\"}");
        ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
        h.Frame();
        EXPECT_EQ(game::OfflineTimeManager::instance->ElapsedTimeInSeconds(), 14.0f);
        // 14 s before 07:00:00; the logged time is the stored wall clock with no shift.
        EXPECT_TRUE(h.log().Contains("アプリ開始時：セーブされていた時間:2026/12/23 06:59:46"));
    }
}

TEST(OfflineCredit, AnAbsenceAcrossADaylightSavingChangeCountsItsRealLength) {
    engine::test::ZoneScope zone("America/New_York");
    // 2026-03-08 01:30 EST to 03:30 EDT is one hour, though the wall clock moved two.
    {
        Harness h(game::RegisterAllTypes, {.now = "2026-03-08T03:30:00-04:00"});
        StoreLeftAt(h, 3600);
        ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
        h.Get<game::Counter>("Game/Counter")->hp = 0;
        h.Frame();
        // Subtracting the wall clocks would give 7200 s. The offset stored with the record, five
        // hours behind UTC against four now, brings it to the true 3600 s.
        EXPECT_EQ(game::OfflineTimeManager::instance->ElapsedTimeInSeconds(), 3600.0f);
        EXPECT_TRUE(h.log().Contains("アプリ開始時：セーブされていた時間:2026/03/08 01:30:00"));
        EXPECT_TRUE(h.log().Contains("今の時間:2026/03/08 03:30:00"));
        EXPECT_EQ(h.Get<game::Counter>("Game/Counter")->hp, 100);  // 720 points, capped
    }
}

TEST(OfflineCredit, ASecondSceneKeepsTheFirstMeasurementAndCreditsItAgain) {
    Harness h(game::RegisterAllTypes, {.now = "2026-12-23T07:00:00+09:00"});
    StoreLeftAt(h, 14);
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
    h.Get<game::Counter>("Game/Counter")->hp = 10;
    h.Frame();
    auto* first = game::OfflineTimeManager::instance;
    ASSERT_TRUE(h.LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair), "second.json"));
    // The second scene has its own counter, so it is fetched again and set back to 10, which lets
    // the credit show as 12.
    h.Get<game::Counter>("Game/Counter")->hp = 10;
    h.Frame(2);
    // The instance from the first scene outlives the change and is not replaced, so its measured
    // 14 s serve the second scene too.
    EXPECT_EQ(game::OfflineTimeManager::instance, first);
    int managers = 0;
    for (engine::Entity* e : h.scene().AllEntities()) managers += e->GetComponent<game::OfflineTimeManager>() != nullptr;
    EXPECT_EQ(managers, 1);  // the second scene's copy removed its own entity
    EXPECT_EQ(h.Get<game::Counter>("Game/Counter")->hp, 12);  // the same 14 s, credited again
}

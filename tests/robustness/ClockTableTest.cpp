// The offline credit across two runs of the game on one data folder, with the wall clock and the time
// zone each run sees: clocks set back and forward, repeated pauses, daylight-saving changes, a zone
// change between runs, damaged records. Whatever the clock does, the credit is never negative, never
// takes stamina above the cap, and a change of zone or of daylight saving alone credits nothing.
#include <gtest/gtest.h>

#include "engine/store/SettingsStore.hpp"
#include "game/core/Counter.hpp"
#include "game/core/OfflineTimeManager.hpp"
#include "game/core/OnlineManager.hpp"
#include "tests/engine/app/ZoneScope.hpp"
#include "tests/engine/store/TempFolder.hpp"
#include "tests/game/core/CoreFixture.hpp"

namespace robust {
namespace {

using engine::test::Harness;

struct ClockCase {
    const char* name;
    const char* zone1;
    const char* now1;     // when the first run starts
    const char* leave;    // its input: how it is left (times in game seconds)
    const char* zone2;
    const char* now2;     // when the second run starts
    const char* damage;   // written over the time record between the runs (null: none)
    float hpBefore;       // stamina as the second run loaded it, of 100
    float elapsed;
    int points;           // SecondsToAcquired 5
    float hpAfter;
};

const char* const kTokyo = "Asia/Tokyo";
const char* const kNewYork = "America/New_York";
const char* const kQuit = "1 quit";

const ClockCase kCases[] = {
    // The first run quits one second in, at 07:00:01 Tokyo time (22:00:01 UTC).
    {"a minute later", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T07:01:00+09:00", nullptr, 10, 59, 11, 21},
    {"an hour later", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T08:00:00+09:00", nullptr, 10, 3599, 719, 100},
    {"30 days later", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2027-01-22T07:00:00+09:00", nullptr, 10, 2591999, 518399, 100},
    // Beyond a 32-bit count of seconds: the count saturates, the stamina stops at the cap.
    {"forward to 2100", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2100-01-01T00:00:00+09:00", nullptr, 10, 2147483648.0f,
     429496729, 100},
    {"at the cap already", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T08:00:00+09:00", nullptr, 100, 3599, 719, 100},
    {"clock back an hour", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T06:00:00+09:00", nullptr, 10, 0, 0, 10},
    {"clock back a day", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-22T07:00:00+09:00", nullptr, 10, 0, 0, 10},
    {"clock back to before the save", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T07:00:00+09:00", nullptr, 10, 0,
     0, 10},
    {"no time away", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T07:00:01+09:00", nullptr, 10, 0, 0, 10},
    // The record holds the last of many leavings: the quit at 7 s.
    {"repeated pauses", kTokyo, "2026-12-23T07:00:00+09:00", "1 pause\n2 resume\n3 pause\n4 resume\n5 focus-lost\n6 focus-gained\n7 quit",
     kTokyo, "2026-12-23T07:01:00+09:00", nullptr, 10, 53, 10, 20},
    // Left in the background and never resumed: the pause and the focus loss wrote the record.
    {"killed in the background", kTokyo, "2026-12-23T07:00:00+09:00", "1 focus-lost\n2 pause", kTokyo, "2026-12-23T07:01:00+09:00",
     nullptr, 10, 58, 11, 21},
    // 01:58:01 EST to 03:01 EDT: the wall clock moved 63 minutes, the world 3.
    {"across the spring change", kNewYork, "2026-03-08T01:58:00-05:00", kQuit, kNewYork, "2026-03-08T03:01:00-04:00", nullptr, 10, 179,
     35, 45},
    // 01:58:01 EDT to 01:02 EST: the wall clock went back 56 minutes, the world on by 4.
    {"across the autumn change", kNewYork, "2026-11-01T01:58:00-04:00", kQuit, kNewYork, "2026-11-01T01:02:00-05:00", nullptr, 10, 239,
     47, 57},
    // One second of real time while the clocks spring an hour forward.
    {"daylight saving alone", kNewYork, "2026-03-08T01:59:58-05:00", kQuit, kNewYork, "2026-03-08T03:00:00-04:00", nullptr, 10, 1, 0, 10},
    {"Tokyo to London", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, "Europe/London", "2026-12-22T22:01:00+00:00", nullptr, 10, 59, 11, 21},
    {"Tokyo to Los Angeles", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, "America/Los_Angeles", "2026-12-22T14:01:00-08:00", nullptr, 10,
     59, 11, 21},
    {"London to Tokyo", "Europe/London", "2026-12-22T22:00:00+00:00", kQuit, kTokyo, "2026-12-23T07:01:00+09:00", nullptr, 10, 59, 11, 21},
    // The same instant in another zone: the wall clock reads 14 hours earlier, the credit is nothing.
    {"zone change alone", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kNewYork, "2026-12-22T17:00:01-05:00", nullptr, 10, 0, 0, 10},
    {"damaged record: not JSON", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T08:00:00+09:00", "{\"dateTimeStr", 10,
     0, 0, 10},
    {"damaged record: not a date", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T08:00:00+09:00",
     R"({"dateTimeString":"-85840359492547758O8"})", 10, 0, 0, 10},
    // A number cut short still decodes, to the first day of year 1: the longest absence, capped.
    {"damaged record: cut to year 1", kTokyo, "2026-12-23T07:00:00+09:00", kQuit, kTokyo, "2026-12-23T08:00:00+09:00",
     R"({"dateTimeString":"-858403594925"})", 10, 2147483648.0f, 429496729, 100},
};

int LinesStartingWith(const engine::LogCapture& log, const std::string& prefix) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.rfind(prefix, 0) == 0;
    return n;
}

std::unique_ptr<Harness> StartRun(const char* now, const std::string& dataDir) {
    engine::RuntimeConfig config;
    config.dataDir = dataDir;
    config.now = now;
    auto h = std::make_unique<Harness>(game::RegisterAllTypes, config);
    EXPECT_TRUE(h->LoadText(coretest::CounterScene(R"("hpTime": 0)", coretest::kOfflinePair)));
    return h;
}

TEST(ClockTable, TheOfflineCreditFollowsRealTimeWhateverTheClockAndZoneDo) {
    for (const ClockCase& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::test::TempFolder dir;
        {
            engine::test::ZoneScope zone(c.zone1);
            auto first = StartRun(c.now1, dir.path());
            first->Input(c.leave);
            first->Seconds(8);
            ASSERT_GE(LinesStartingWith(first->log(), "アプリ終了時：セーブ時の時間:"), 1) << "the first run saved no time";
        }
        if (c.damage) {
            engine::SettingsStore store(std::make_unique<engine::FileSettingsStorage>(
                engine::MakePosixFileLayer(), dir.path(), [] { return std::string("clock"); }));
            store.SetString(game::OfflineTimeManager::SaveKeyString, c.damage);
            ASSERT_TRUE(store.Flush());
        }
        engine::test::ZoneScope zone(c.zone2);
        auto second = StartRun(c.now2, dir.path());
        auto* counter = second->Get<game::Counter>("Game/Counter");
        counter->hp = c.hpBefore;  // as the saved state would have loaded it
        second->Frame();
        int points = second->Get<game::OnlineManager>("Online")->GetResourceNum;
        EXPECT_EQ(game::OfflineTimeManager::instance->ElapsedTimeInSeconds(), c.elapsed);
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(counter->hp, c.hpAfter);
        // What holds for every clock: no negative credit, no stamina lost to it, none above the cap.
        EXPECT_GE(points, 0);
        EXPECT_GE(counter->hp, c.hpBefore);
        EXPECT_LE(counter->hp, counter->maxHp);
        if (c.damage) {
            bool named = false;
            for (const auto& line : second->log().lines())
                named |= line.find(game::OfflineTimeManager::SaveKeyString) != std::string::npos;
            EXPECT_EQ(named, c.elapsed == 0) << "a record that does not read is named in the log";
        }
    }
}

}  // namespace
}  // namespace robust

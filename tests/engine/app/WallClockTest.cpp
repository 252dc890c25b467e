/*
 * Checks the clock that gives a running game its date and time. A start time in the config fixes
 * an instant, game time moves it on, and the process's TZ decides the local time and offset it is
 * shown with; with no start time the system clock is read. The last two tests feed unreadable
 * start times, first to the runtime factory and then to the built program.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <sys/wait.h>

#include "engine/EngineTypes.hpp"
#include "engine/RuntimeFactory.hpp"
#include "engine/app/DateTime.hpp"
#include "engine/app/WallClock.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "tests/engine/app/ZoneScope.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

using test::ZoneScope;

// Tests make their ZoneScope before calling this, so the zone is in force when the runtime is
// built and is put back only after the harness has ended.
test::Harness WithNow(const char* now) {
    RuntimeConfig config;
    config.now = now;
    return test::Harness({}, config);
}

TEST(WallClock, NowFromTheConfigAdvancesWithGameTime) {
    ZoneScope zone("Asia/Tokyo");
    auto h = WithNow("2026-12-23T16:46:00+09:00");
    h.LoadText(R"({"entities": []})");
    WallClock& clock = WallClock::Of(h.runtime());
    EXPECT_TRUE(clock.isSet());
    EXPECT_EQ(FormatDateTime(clock.Now().ticks), "2026/12/23 16:46:00");
    EXPECT_EQ(clock.Now().utcOffsetTicks, 9 * 3600 * kTicksPerSecond);
    // The packed value carries the UTC instant, 07:46 here, so 14 seconds of game time later it
    // has grown by exactly 14 seconds of ticks.
    EXPECT_EQ(clock.NowPacked(), -8584035949254775808LL);
    h.RunUntil(14);
    EXPECT_EQ(FormatDateTime(clock.Now().ticks), "2026/12/23 16:46:14");
    EXPECT_EQ(clock.NowPacked(), -8584035949254775808LL + 14 * kTicksPerSecond);
}

TEST(WallClock, TheOffsetOfTheStartTimeFixesTheInstantAndTheZoneGivesTheLocalTime) {
    ZoneScope zone("America/New_York");
    auto h = WithNow("2026-11-01T05:59:58Z");  // two seconds before New York sets its clocks back
    h.LoadText(R"({"entities": []})");
    WallClock& clock = WallClock::Of(h.runtime());
    EXPECT_EQ(FormatDateTime(clock.Now().ticks), "2026/11/01 01:59:58");
    EXPECT_EQ(clock.Now().utcOffsetTicks, -4 * 3600 * kTicksPerSecond);
    // Three seconds on it is 06:00:01 UTC, past the change: the offset goes from -4 to -5 hours
    // and the local time falls back to 01:00:01 although the instant moved forward.
    h.RunUntil(3);
    EXPECT_EQ(FormatDateTime(clock.Now().ticks), "2026/11/01 01:00:01");
    EXPECT_EQ(clock.Now().utcOffsetTicks, -5 * 3600 * kTicksPerSecond);
    DateTime back;
    ASSERT_TRUE(clock.Unpack(clock.NowPacked(), back));
    EXPECT_EQ(back.ticks, clock.Now().ticks);
}

TEST(WallClock, WithoutAStartTimeItReadsTheSystemClock) {
    test::Harness h;
    WallClock& clock = WallClock::Of(h.runtime());
    EXPECT_FALSE(clock.isSet());
    // std::time counts whole seconds, so the two readings can differ by a fraction even when taken
    // together; the five seconds allowed below also cover a slow machine.
    std::int64_t system = kUnixEpochTicks + static_cast<std::int64_t>(std::time(nullptr)) * kTicksPerSecond;
    EXPECT_LT(std::llabs(clock.UtcNow() - system), 5 * kTicksPerSecond);
}

TEST(WallClock, AStartTimeThatCannotBeReadStopsTheSetupWithTheValueNamed) {
    TypeRegistry types;
    RegisterEngineTypes(types);
    std::string error;
    // Without an offset the same text would name a different instant in each zone, so no runtime
    // is made and the reason comes back in error.
    EXPECT_EQ(MakeRuntime(types, {.now = "2026-12-23 07:46"}, error), nullptr);
    EXPECT_EQ(error, "--now '2026-12-23 07:46' is not a date and time with an offset such as 2026-12-23T07:46:00+09:00: "
                     "the offset from UTC is missing (add Z or +09:00, for example)");
}

TEST(WallClock, TheHeadlessRunnerExitsWithTwoOnAnUnreadableNow) {
    // popen reads only standard output, so standard error is joined to it to catch the message
    // wherever it is printed.
    std::string command = std::string(EMBERISLE_BINARY) + " --headless --now tomorrow 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for the program and returns a wait status, which holds an exit code only if
    // WIFEXITED is true.
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("--now 'tomorrow' is not a date and time"), std::string::npos) << output;
}

}  // namespace
}  // namespace engine

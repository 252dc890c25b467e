// The packed date values below were computed independently from the time zone database (not with this
// code) for the local date-times beside them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/app/DateTime.hpp"
#include "engine/app/PackedDate.hpp"
#include "tests/engine/app/ZoneScope.hpp"

namespace engine {
namespace {

using test::ZoneScope;

std::int64_t Local(const char* text) {
    CivilDateTime c;
    EXPECT_EQ(std::sscanf(text, "%d-%d-%d %d:%d:%d", &c.year, &c.month, &c.day, &c.hour, &c.minute, &c.second), 6);
    std::int64_t ticks = 0;
    EXPECT_TRUE(TicksFromCivil(c, ticks)) << text;
    return ticks;
}

struct PackCase {
    const char* zone;
    const char* local;
    std::int64_t packed;
    int offsetSeconds;
};

// UTC, Tokyo and New York on both sides of each change, before 1970, before time zones (local mean
// time), and the first and last representable days.
const PackCase kCases[] = {
    {"UTC", "2026-12-23 07:46:00", -8584035949254775808LL, 0},
    {"UTC", "1969-07-20 20:17:40", -8602157898254775808LL, 0},
    {"UTC", "0001-01-01 00:00:00", INT64_MIN, 0},
    {"UTC", "9999-12-31 23:59:59", -6067993060864775808LL, 0},
    {"Asia/Tokyo", "2026-12-23 16:46:00", -8584035949254775808LL, 32400},
    {"Asia/Tokyo", "1950-05-06 12:00:00", -8608219480854775808LL, 32400},
    {"Asia/Tokyo", "1887-12-31 12:00:00", -8627893636244775808LL, 33539},
    {"Asia/Tokyo", "0001-01-01 00:00:00", -4611686353817387904LL, 33539},  // before UTC's year 1: wrapped
    {"Asia/Tokyo", "9999-12-31 23:59:59", -6067993384864775808LL, 32400},
    {"America/New_York", "2026-03-08 01:59:59", -8584286536864775808LL, -18000},
    {"America/New_York", "2026-03-08 03:00:00", -8584286536854775808LL, -14400},
    {"America/New_York", "2026-11-01 00:59:59", -8584080976864775808LL, -14400},
    {"America/New_York", "2026-11-01 02:00:00", -8584080904854775808LL, -18000},
    {"America/New_York", "1960-07-01 12:00:00", -8605014436854775808LL, -14400},
    {"America/New_York", "0001-01-01 00:00:00", -9223371859234775808LL, -17762},
    {"America/New_York", "9999-07-01 12:00:00", -6068151460854775808LL, -14400},
};

TEST(PackedDate, LocalTimesPackAndUnpackInEachZone) {
    for (const PackCase& c : kCases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local);
        ZoneScope zone(c.zone);
        SystemTimeZone system;
        std::int64_t local = Local(c.local);
        EXPECT_EQ(system.UtcOffsetForLocal(local), c.offsetSeconds * kTicksPerSecond);
        std::int64_t packed = PackLocalDate(local, system.UtcOffsetForLocal(local));
        EXPECT_EQ(packed, c.packed);
        EXPECT_LT(packed, 0);
        DateTime back;
        ASSERT_TRUE(UnpackDate(c.packed, system, back));
        EXPECT_EQ(back.kind, DateKind::Local);
        EXPECT_EQ(back.ticks, local);
    }
}

TEST(PackedDate, RepeatedAndSkippedHoursOfNewYork) {
    ZoneScope zone("America/New_York");
    SystemTimeZone system;
    // 01:30 on 1 November happens twice; both instants read back as 01:30.
    const std::int64_t firstTime = -8584080958854775808LL, secondTime = -8584080922854775808LL;
    for (std::int64_t packed : {firstTime, secondTime}) {
        DateTime back;
        ASSERT_TRUE(UnpackDate(packed, system, back));
        EXPECT_EQ(FormatDateTime(back.ticks), "2026/11/01 01:30:00");
    }
    // Packing the local time picks the later instant; the skipped 02:30 in March packs as 03:30 EDT.
    std::int64_t repeated = Local("2026-11-01 01:30:00");
    EXPECT_EQ(PackLocalDate(repeated, system.UtcOffsetForLocal(repeated)), secondTime);
    std::int64_t skipped = Local("2026-03-08 02:30:00");
    EXPECT_EQ(PackLocalDate(skipped, system.UtcOffsetForLocal(skipped)), -8584286518854775808LL);
}

TEST(PackedDate, KindsUnspecifiedAndUtcAreWallClockTicksAsTheyStand) {
    ZoneScope zone("Asia/Tokyo");  // must not shift them
    SystemTimeZone system;
    std::int64_t ticks = Local("2026-12-23 07:46:00");
    for (DateKind kind : {DateKind::Unspecified, DateKind::Utc}) {
        std::int64_t packed = PackDate(ticks, kind);
        EXPECT_EQ(static_cast<std::uint64_t>(packed) >> 62, static_cast<std::uint64_t>(kind));
        DateTime back;
        ASSERT_TRUE(UnpackDate(packed, system, back));
        EXPECT_EQ(back.kind, kind);
        EXPECT_EQ(back.ticks, ticks);
    }
    DateTime back;
    ASSERT_TRUE(UnpackDate(0, system, back));  // 0001-01-01, unspecified
    EXPECT_EQ(back.ticks, 0);
    EXPECT_EQ(back.kind, DateKind::Unspecified);
}

TEST(PackedDate, WrapAndOneDayCorrectionOfLocalValues) {
    const std::int64_t kLocalKind = INT64_MIN;  // bit 63
    const std::int64_t ceiling = std::int64_t{1} << 62;
    FixedTimeZone minusFive(-5 * 3600 * kTicksPerSecond), plusNine(9 * 3600 * kTicksPerSecond);
    DateTime out;
    // UTC ticks just below the ceiling are a wrapped negative instant: one hour before year 1, then +9 h.
    ASSERT_TRUE(UnpackDate(kLocalKind | (ceiling - 3600 * kTicksPerSecond), plusNine, out));
    EXPECT_EQ(out.ticks, 8 * 3600 * kTicksPerSecond);
    // UTC 0001-01-01 02:00 at -5 h gives a negative local time: one day is added.
    ASSERT_TRUE(UnpackDate(kLocalKind | (2 * 3600 * kTicksPerSecond), minusFive, out));
    EXPECT_EQ(out.ticks, kTicksPerDay - 3 * 3600 * kTicksPerSecond);
    // Exactly one day below the ceiling is not lowered: it reads as a time far past the last day.
    EXPECT_FALSE(UnpackDate(kLocalKind | (ceiling - kTicksPerDay), plusNine, out));
    // The last day in UTC plus nine hours runs past 9999-12-31.
    EXPECT_FALSE(UnpackDate(PackLocalDate(kMaxDateTicks, 0), plusNine, out));
    // Kind 3 reads like kind local.
    ASSERT_TRUE(UnpackDate(-ceiling + kTicksPerSecond, plusNine, out));
    EXPECT_EQ(out.kind, DateKind::Local);
    EXPECT_EQ(out.ticks, (9 * 3600 + 1) * kTicksPerSecond);
    // Unspecified and UTC ticks beyond the last day do not decode.
    EXPECT_FALSE(UnpackDate(kMaxDateTicks + 1, plusNine, out));
}

TEST(PackedDate, EveryLocalValueOverTheYearsIsNegativeAndRoundTrips) {
    ZoneScope zone("America/New_York");
    SystemTimeZone system;
    for (std::int64_t local = 0; local <= kMaxDateTicks - kTicksPerDay; local += 997 * kTicksPerDay + 12345) {
        std::int64_t packed = PackLocalDate(local, system.UtcOffsetForLocal(local));
        ASSERT_LT(packed, 0) << FormatDateTime(local);
        DateTime back;
        ASSERT_TRUE(UnpackDate(packed, system, back)) << FormatDateTime(local);
        ASSERT_EQ(back.ticks, local) << FormatDateTime(local);
    }
}

}  // namespace
}  // namespace engine

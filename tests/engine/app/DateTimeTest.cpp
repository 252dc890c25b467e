/*
 * Checks the conversion between calendar fields and ticks of 100 ns, the text form of a date,
 * rounding to even and the reading of ISO instants. Ticks are the common value: calendar fields
 * and parsed text are turned into them, then formatted or split back into fields for comparison.
 * Conversion and parsing report a refusal by returning false and hand back the ticks through an
 * argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/DateTime.hpp"

namespace engine {
namespace {

TEST(DateTime, CalendarRoundTripsAndFormats) {
    struct Case {
        CivilDateTime civil;
        const char* text;
    };
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, "0001/01/01 00:00:00"},
        {{1969, 12, 31, 23, 59, 59, 9'999'999}, "1969/12/31 23:59:59"},  // the fraction is dropped, not rounded
        {{1970, 1, 1, 0, 0, 0, 0}, "1970/01/01 00:00:00"},
        {{2000, 2, 29, 12, 5, 9, 0}, "2000/02/29 12:05:09"},
        {{2024, 2, 29, 7, 0, 0, 0}, "2024/02/29 07:00:00"},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, "9999/12/31 23:59:59"},
    };
    for (const Case& c : cases) {
        std::int64_t ticks = 0;
        ASSERT_TRUE(TicksFromCivil(c.civil, ticks)) << c.text;
        EXPECT_EQ(FormatDateTime(ticks), c.text);
        CivilDateTime back = CivilFromTicks(ticks);
        // The text carries no fraction, so the ticks below a second are compared on their own;
        // 9'999'999 is the last tick before the next second.
        EXPECT_EQ(back.subsecondTicks, c.civil.subsecondTicks) << c.text;
    }
    // A round trip would still succeed if both directions were shifted by the same amount. These
    // two known instants pin the scale itself.
    std::int64_t ticks = 0;
    ASSERT_TRUE(TicksFromCivil({1970, 1, 1, 0, 0, 0, 0}, ticks));
    EXPECT_EQ(ticks, kUnixEpochTicks);
    ASSERT_TRUE(TicksFromCivil({9999, 12, 31, 23, 59, 59, 9'999'999}, ticks));
    EXPECT_EQ(ticks, kMaxDateTicks);
    // No 29 February in 1900 or 2023, no hour 24, no year 0 or 10000.
    for (CivilDateTime bad : {CivilDateTime{1900, 2, 29}, CivilDateTime{2023, 2, 29}, CivilDateTime{2023, 4, 31},
                              CivilDateTime{2023, 1, 1, 24}, CivilDateTime{0, 1, 1}, CivilDateTime{10000, 1, 1}})
        EXPECT_FALSE(TicksFromCivil(bad, ticks)) << bad.year << "-" << bad.month << "-" << bad.day;
    // Ticks before year 1 (a damaged value) still give a calendar date instead of garbage.
    EXPECT_EQ(FormatDateTime(-kTicksPerDay), "0000/12/31 00:00:00");
}

TEST(DateTime, RoundsHalvesToEven) {
    const double cases[][2] = {{12.5, 12}, {13.5, 14}, {2.5, 2}, {3.5, 4}, {14.0, 14}, {14.4999, 14}, {14.5001, 15},
                               {0.5, 0}, {-0.5, -0.0}, {-2.5, -2}, {-3.5, -4}, {-1.2, -1}, {1e15 + 0.5, 1e15}};
    // The halves go to the even neighbour: 12.5 to 12 and 13.5 to 14. The value 1e15 + 0.5 is
    // still exact in a double, so it is a true half. Zero and negative zero compare equal, so the
    // sign of the result for -0.5 is not tested.
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
    // NaN is not equal to itself, so it cannot stand in the table.
    EXPECT_TRUE(std::isnan(RoundHalfEven(NAN)));
}

TEST(DateTime, ReadsIsoInstantsWithOffsets) {
    struct Case {
        const char* text;
        const char* utc;
    };
    // The offset is subtracted to reach UTC: 07:46 at +09:00 is 22:46 the day before, and 07:46 at
    // -05:00 is 12:46. The offset may be written with or without a colon, or as hours alone, and
    // the seconds may be left out.
    const Case good[] = {
        {"2026-12-23T07:46:00+09:00", "2026/12/22 22:46:00"},
        {"2026-12-23T07:46:00Z", "2026/12/23 07:46:00"},
        {"2026-12-23 07:46:00-05:00", "2026/12/23 12:46:00"},
        {"2026-12-23T07:46:00+0930", "2026/12/22 22:16:00"},
        {"2026-12-23T07:46+09", "2026/12/22 22:46:00"},
        {"1969-07-20T20:17:40.123456789Z", "1969/07/20 20:17:40"},
    };
    for (const Case& c : good) {
        std::int64_t utc = 0;
        std::string why;
        ASSERT_TRUE(ParseIsoInstant(c.text, utc, why)) << c.text << ": " << why;
        EXPECT_EQ(FormatDateTime(utc), c.utc) << c.text;
    }
    std::int64_t utc = 0;
    std::string why;
    ASSERT_TRUE(ParseIsoInstant("1969-07-20T20:17:40.123456789Z", utc, why));
    // A tick is the seventh decimal of a second, so .123456789 keeps 1234567 and drops the digits
    // 89; rounding would have given 1234568.
    EXPECT_EQ(CivilFromTicks(utc).subsecondTicks, 1'234'567);

    const char* bad[] = {"",
                         "yesterday",
                         "2026-12-23",
                         "2026-12-23T07:46:00",       // no offset
                         "2026-12-23T07:46:00+9",     // one digit
                         "2026-12-23T07:46:00+24:00",
                         "2026-13-01T00:00:00Z",
                         "2026-02-30T00:00:00Z",
                         "2026-12-23T25:00:00Z",
                         "2026-12-23T07:46:00Z junk",
                         "2026-12-23T07:46:00.Z",
                         "0001-01-01T00:00:00+01:00",  // before the first representable instant
                         "9999-12-31T23:59:59-01:00"}; // after the last
    for (const char* text : bad) {
        // Declared anew for each text, so a reason left by an earlier refusal cannot pass for this
        // one.
        std::string reason;
        EXPECT_FALSE(ParseIsoInstant(text, utc, reason)) << text;
        EXPECT_FALSE(reason.empty()) << text;
    }
}

}  // namespace
}  // namespace engine

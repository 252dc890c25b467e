// Calendar arithmetic on ticks: a date-time is a count of 100 ns ticks since 0001-01-01 00:00:00 in the
// proleptic Gregorian calendar, the form the saved offline time uses. Which clock the ticks read (local
// wall clock or UTC) is the caller's business; nothing here knows about time zones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 9999-12-31 23:59:59.9999999, the last representable tick.
inline constexpr std::int64_t kMaxDateTicks = 3'652'059 * kTicksPerDay - 1;
// 1970-01-01 00:00:00, where the system's clock counts from.
inline constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

struct CivilDateTime {
    int year = 1;  // 1 .. 9999
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int subsecondTicks = 0;  // 0 .. 9'999'999
};

// False when a field is out of its range (a 30 February, an hour 24, a year 0).
bool TicksFromCivil(const CivilDateTime& civil, std::int64_t& ticks);
// For any tick count, including ones outside 0001..9999 (years then run past those bounds).
CivilDateTime CivilFromTicks(std::int64_t ticks);
int DaysInMonth(int year, int month);

// "yyyy/MM/dd HH:mm:ss": zero-padded, 24-hour, the fraction of a second dropped (never rounded up).
std::string FormatDateTime(std::int64_t ticks);

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), independent of the
// floating-point rounding mode.
double RoundHalfEven(double value);

// An instant from ISO 8601 text with an offset: "2026-12-23T07:46:00+09:00", "...T07:46:00.5Z",
// "+0900" and "+09" also read, a space may stand for the 'T'. Yields the UTC ticks of the instant; on a
// fault returns false with the reason.
bool ParseIsoInstant(std::string_view text, std::int64_t& utcTicks, std::string& why);

}  // namespace engine

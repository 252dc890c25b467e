// The calendar is computed from 400-year cycles, so dates far before 1970 (and before year 1, which a
// corrupt save can produce) need no special cases and no system calls.
#include "engine/app/DateTime.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// The cycle lengths include their leap days: 400 * 365 + 97, 100 * 365 + 24 and 4 * 365 + 1. The
// 100-year figure holds for the first three centuries of a cycle; the fourth has one day more,
// because its last year is a leap year.
constexpr std::int64_t kDaysPer400Years = 146'097;
constexpr std::int64_t kDaysPer100Years = 36'524;
constexpr std::int64_t kDaysPer4Years = 1'461;

// The row is chosen by leap year. Entry m counts the days before month m + 1, and entry 12 is the
// length of the year, so the difference of two neighbours is the length of a month, December
// included.
constexpr int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

bool IsLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Division in C++ truncates toward zero, so the quotient is lowered by one when the signs differ
// and a remainder is left: -1 / 146097 gives -1 rather than 0. CivilFromTicks relies on this to
// get remainders that are never negative.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, std::size_t& pos, int count, int& out) {
    // On failure neither `pos` nor `out` changes; both are written only after every digit has been
    // read.
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = v;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    int leap = IsLeap(year) ? 1 : 0;
    return kDaysBeforeMonth[leap][month] - kDaysBeforeMonth[leap][month - 1];
}

bool TicksFromCivil(const CivilDateTime& c, std::int64_t& ticks) {
    // The month is tested before the day, since DaysInMonth returns 0 for a month outside 1 to 12.
    // `ticks` stays untouched on failure.
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 ||
        c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 ||
        c.second < 0 || c.second > 59 || c.subsecondTicks < 0 || c.subsecondTicks >= kTicksPerSecond)
        return false;
    std::int64_t y = c.year - 1;
    // Counts the days of the y full years before this one, with one leap day for every 4th year,
    // less every 100th, plus every 400th. For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 =
    // 719162 days, which matches kUnixEpochTicks.
    std::int64_t days = 365 * y + y / 4 - y / 100 + y / 400 + kDaysBeforeMonth[IsLeap(c.year) ? 1 : 0][c.month - 1] +
                        (c.day - 1);
    std::int64_t seconds = (c.hour * 60 + c.minute) * 60 + c.second;
    ticks = days * kTicksPerDay + seconds * kTicksPerSecond + c.subsecondTicks;
    return true;
}

CivilDateTime CivilFromTicks(std::int64_t ticks) {
    std::int64_t days = FloorDiv(ticks, kTicksPerDay);
    // Never negative, because `days` was rounded down: tick -1 becomes day -1 with the last tick
    // of that day, so it reads as 23:59:59 on 31 December of year 0.
    std::int64_t inDay = ticks - days * kTicksPerDay;
    std::int64_t cycles = FloorDiv(days, kDaysPer400Years);
    std::int64_t r = days - cycles * kDaysPer400Years;
    // Both caps at 3 serve the last day of a leap year that ends a cycle. On day 146096 the plain
    // division gives 4 centuries; capped at 3, it leaves 36524 days, then 24 four-year groups and
    // 1460 days. Dividing those by 365 gives 4 again, and the cap leaves day 365 of year 400, its
    // 31 December.
    std::int64_t n100 = std::min<std::int64_t>(r / kDaysPer100Years, 3);
    r -= n100 * kDaysPer100Years;
    std::int64_t n4 = r / kDaysPer4Years;
    r -= n4 * kDaysPer4Years;
    std::int64_t n1 = std::min<std::int64_t>(r / 365, 3);
    r -= n1 * 365;

    CivilDateTime c;
    std::int64_t year = cycles * 400 + n100 * 100 + n4 * 4 + n1 + 1;
    c.year = static_cast<int>(year);
    const int* before = kDaysBeforeMonth[IsLeap(year) ? 1 : 0];
    // `r` is now the zero-based day of the year, and before[month] is the first day of the
    // following month. In a common year, r = 31 moves on to month 2 and gives day 1.
    int month = 1;
    while (month < 12 && r >= before[month]) ++month;
    c.month = month;
    c.day = static_cast<int>(r - before[month - 1]) + 1;
    std::int64_t seconds = inDay / kTicksPerSecond;
    c.subsecondTicks = static_cast<int>(inDay % kTicksPerSecond);
    c.hour = static_cast<int>(seconds / 3600);
    c.minute = static_cast<int>(seconds / 60 % 60);
    c.second = static_cast<int>(seconds % 60);
    return c;
}

std::string FormatDateTime(std::int64_t ticks) {
    CivilDateTime c = CivilFromTicks(ticks);
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

double RoundHalfEven(double value) {
    // An infinity minus its own floor would be NaN, so values that are not finite are returned as
    // they are.
    if (!std::isfinite(value)) return value;
    double lower = std::floor(value);
    double diff = value - lower;
    if (diff > 0.5) return lower + 1;
    if (diff < 0.5) return lower;
    // An exact half goes to whichever neighbour is even. For -2.5 the floor is -3 and fmod gives
    // -1, so the result is -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool ParseIsoInstant(std::string_view text, std::int64_t& utcTicks, std::string& why) {
    CivilDateTime c;
    std::size_t pos = 0;
    // The parser checks only the shape of the text here; TicksFromCivil later rejects values out
    // of range, such as month 13. `pos` moves forward through the text, `why` is set on each
    // failure and `utcTicks` only on success.
    if (!Digits(text, pos, 4, c.year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, c.month) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, c.day)) {
        why = "expected a date as YYYY-MM-DD";
        return false;
    }
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) {
        why = "expected 'T' and a time of day after the date";
        return false;
    }
    ++pos;
    if (!Digits(text, pos, 2, c.hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, c.minute)) {
        why = "expected a time of day as HH:MM:SS";
        return false;
    }
    // Seconds are optional and stay 0 when absent. The comma operator steps over the colon before
    // the digits are read.
    if (pos < text.size() && text[pos] == ':' && !(++pos, Digits(text, pos, 2, c.second))) {
        why = "expected two digits of seconds";
        return false;
    }
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        int digits = 0;
        std::int64_t fraction = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits below 100 ns cannot be kept; they are dropped rather than rounded into the next second.
            if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) {
            why = "expected digits after the decimal point of the seconds";
            return false;
        }
        // Scales a short fraction up to seven digits, the number in one tick: ".5" becomes
        // 5000000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
        c.subsecondTicks = static_cast<int>(fraction);
    }
    std::int64_t offsetSeconds = 0;
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int oh = 0, om = 0;
        if (!Digits(text, pos, 2, oh)) {
            why = "expected the offset as +HH:MM";
            return false;
        }
        if (pos < text.size()) {
            // The result is ignored because the colon is optional; the minutes must follow either
            // way.
            Expect(text, pos, ':');
            if (!Digits(text, pos, 2, om)) {
                why = "expected the offset as +HH:MM";
                return false;
            }
        }
        if (oh > 23 || om > 59) {
            why = "the offset from UTC is out of range";
            return false;
        }
        // The sign covers the minutes as well: -03:30 is -12600 seconds.
        offsetSeconds = sign * (oh * 3600 + om * 60);
    } else {
        why = pos < text.size() ? "unexpected '" + std::string(text.substr(pos)) + "' after the time"
                                : "the offset from UTC is missing (add Z or +09:00, for example)";
        return false;
    }
    if (pos != text.size()) {
        why = "unexpected '" + std::string(text.substr(pos)) + "' after the offset";
        return false;
    }
    std::int64_t local = 0;
    if (!TicksFromCivil(c, local)) {
        why = "no such date or time of day";
        return false;
    }
    // Local time is ahead of UTC for a positive offset, so the offset is subtracted: 07:46 at
    // +09:00 is 22:46 UTC on the day before. A valid local date near either end of the calendar
    // can thus leave the range, hence the second check.
    std::int64_t utc = local - offsetSeconds * kTicksPerSecond;
    if (utc < 0 || utc > kMaxDateTicks) {
        why = "the instant lies outside the years 0001 to 9999 in UTC";
        return false;
    }
    utcTicks = utc;
    return true;
}

}  // namespace engine

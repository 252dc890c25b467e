// localtime_r and tm_gmtoff give the offset of any instant that time_t can hold (64-bit here and in the
// browser build), including the local mean time the database gives for years before time zones existed.
#include "engine/app/TimeZone.hpp"

#include <ctime>

#include "engine/app/DateTime.hpp"

namespace engine {

std::int64_t TimeZone::UtcOffsetForLocal(std::int64_t localTicks) const {
    std::int64_t before = UtcOffsetAt(localTicks - kTicksPerDay);
    std::int64_t after = UtcOffsetAt(localTicks + kTicksPerDay);
    bool afterFits = UtcOffsetAt(localTicks - after) == after;
    // Only `after` fitting: past the change. Both fitting: the repeated hour (or no change at all).
    // Neither: the skipped hour, read with the offset it would have had.
    return afterFits ? after : before;
}

std::int64_t SystemTimeZone::UtcOffsetAt(std::int64_t utcTicks) const {
    tzset();
    std::int64_t seconds = utcTicks - kUnixEpochTicks;
    // Whole seconds, rounded down, so that an instant just before a change still reads the old offset.
    seconds = seconds >= 0 ? seconds / kTicksPerSecond : -((-seconds + kTicksPerSecond - 1) / kTicksPerSecond);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

}  // namespace engine

// The local time zone: the offset from UTC valid at any instant, daylight saving included. The system
// zone reads the time zone database through the C library and honours TZ; tests and tools that need a
// fixed answer supply their own zone.
#pragma once

#include <cstdint>

namespace engine {

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // Local minus UTC, in ticks, at the instant `utcTicks`.
    virtual std::int64_t UtcOffsetAt(std::int64_t utcTicks) const = 0;

    // The offset for a local wall-clock time. A local time that occurs twice (clocks set back) takes the
    // offset in force after the change, the later of the two instants; a local time that never occurs
    // (clocks set forward) takes the offset in force before the change. Assumes at most one change of
    // offset within a day of the time, which holds for every real zone.
    std::int64_t UtcOffsetForLocal(std::int64_t localTicks) const;
};

// The zone the C library reads from TZ (or the system setting when TZ is unset). TZ is looked at again
// on every call, so a test that changes it sees the new zone at once.
class SystemTimeZone final : public TimeZone {
public:
    std::int64_t UtcOffsetAt(std::int64_t utcTicks) const override;
};

// One offset for every instant.
class FixedTimeZone final : public TimeZone {
public:
    explicit FixedTimeZone(std::int64_t offsetTicks) : offset_(offsetTicks) {}
    std::int64_t UtcOffsetAt(std::int64_t) const override { return offset_; }

private:
    std::int64_t offset_;
};

}  // namespace engine

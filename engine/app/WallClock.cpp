// The runtime holds its clock in a system of its own, so that the clock lives exactly as long as the
// runtime and needs no global.
#include "engine/app/WallClock.hpp"

#include <chrono>
#include <cmath>

#include "engine/app/DateTime.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {
namespace {

class WallClockSystem final : public System {
public:
    static constexpr const char* kName = "WallClock";
    explicit WallClockSystem(Runtime& runtime) {
        // The lambda holds a reference to the runtime, so each call reads the game time of that
        // moment and not the time at construction.
        clock.SetGameTimeSource([&runtime] { return runtime.time().time; });
    }
    WallClock clock;
};

}  // namespace

WallClock::WallClock() : zone_(std::make_unique<SystemTimeZone>()) {}

WallClock& WallClock::Of(Runtime& runtime) { return runtime.system<WallClockSystem>().clock; }

bool WallClock::Install(Runtime& runtime, std::string_view now, std::string& error) {
    std::int64_t utc = 0;
    std::string why;
    // The text is parsed before the system is added, so a failure leaves the runtime unchanged. An
    // empty text skips parsing and the clock follows the system.
    if (!now.empty() && !ParseIsoInstant(now, utc, why)) {
        error = "--now '" + std::string(now) + "' is not a date and time with an offset such as " +
                "2026-12-23T07:46:00+09:00: " + why;
        return false;
    }
    WallClock& clock = runtime.AddSystem<WallClockSystem>().clock;
    // This must follow AddSystem: the system's constructor connects the game time source, which
    // SetUtcNow reads for its starting point.
    if (!now.empty()) clock.SetUtcNow(utc);
    return true;
}

std::int64_t WallClock::UtcNow() const {
    if (set_) {
        // Elapsed time is measured from the starting point on each call, so rounding errors do not
        // add up. Set at game time 2.0 and read at 3.5, the clock is 1.5 s or 15,000,000 ticks
        // past setUtcTicks_.
        double elapsed = GameTime() - setAtGameTime_;
        auto ticks = static_cast<std::int64_t>(std::llround(elapsed * static_cast<double>(kTicksPerSecond)));
        return setUtcTicks_ + ticks;
    }
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto hundredNs = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return kUnixEpochTicks + hundredNs.count();
}

LocalTime WallClock::Now() const {
    std::int64_t utc = UtcNow();
    // The offset is looked up by the UTC instant, which stays unambiguous even in an hour that
    // local time repeats.
    std::int64_t offset = zone_->UtcOffsetAt(utc);
    return {utc + offset, offset};
}

void WallClock::SetUtcNow(std::int64_t utcTicks) {
    set_ = true;
    setUtcTicks_ = utcTicks;
    setAtGameTime_ = GameTime();
}

void WallClock::SetZone(std::unique_ptr<TimeZone> zone) {
    // A null zone is ignored and the old one kept, because Now, Unpack and zone() dereference
    // zone_ without a check.
    if (zone) zone_ = std::move(zone);
}

}  // namespace engine

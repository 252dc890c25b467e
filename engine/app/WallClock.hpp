// The local wall clock of the player's device: the present instant, its local time and the offset from
// UTC, from the system clock and zone. A clock can be set to an instant (tests, the headless runner's
// --now); it then advances with game time from the moment it was set, so a headless run reads the same
// times on every run. The zone stays the system's (TZ) unless a test replaces it.
//
// Game code reaches the runtime's clock with WallClock::Of(runtime); MakeRuntime gives every runtime one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/PackedDate.hpp"
#include "engine/app/TimeZone.hpp"

namespace engine {

class Runtime;

struct LocalTime {
    std::int64_t ticks = 0;           // local wall-clock ticks since 0001-01-01
    std::int64_t utcOffsetTicks = 0;  // local minus UTC at this instant
    std::int64_t utcTicks() const { return ticks - utcOffsetTicks; }
};

class WallClock {
public:
    WallClock();

    static WallClock& Of(Runtime& runtime);
    // Gives the runtime its clock, set from `now` (ISO 8601 with an offset; empty: the system clock). On a
    // text that cannot be read, returns false with a message that names it, and the runtime has no clock.
    static bool Install(Runtime& runtime, std::string_view now, std::string& error);

    LocalTime Now() const;
    std::int64_t UtcNow() const;
    // The packed date value (kind local) of the present instant.
    std::int64_t NowPacked() const {
        LocalTime now = Now();
        return PackLocalDate(now.ticks, now.utcOffsetTicks);
    }
    // A packed value as local time in this clock's zone.
    bool Unpack(std::int64_t packed, DateTime& out) const { return UnpackDate(packed, *zone_, out); }

    // From now on the clock reads `utcTicks`, plus the game time that passes after this call.
    void SetUtcNow(std::int64_t utcTicks);
    void UseSystemClock() { set_ = false; }
    bool isSet() const { return set_; }

    const TimeZone& zone() const { return *zone_; }
    void SetZone(std::unique_ptr<TimeZone> zone);
    // Seconds of game time; a set clock advances by its change. Without a source a set clock stands still.
    void SetGameTimeSource(std::function<double()> source) { gameTime_ = std::move(source); }

private:
    double GameTime() const { return gameTime_ ? gameTime_() : 0.0; }

    std::unique_ptr<TimeZone> zone_;
    std::function<double()> gameTime_;
    bool set_ = false;
    std::int64_t setUtcTicks_ = 0;
    double setAtGameTime_ = 0;
};

}  // namespace engine

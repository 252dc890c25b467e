// The packed date of the offline-time record: its decimal text as the record holds it, and the raw
// 64 bits. Every value either does not decode or decodes to a date within the calendar's range, in any
// zone; whatever decodes gives an instant and an elapsed count without overflow; and a local time packed
// and unpacked in the same fixed zone comes back unchanged.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/DateTime.hpp"
#include "engine/app/PackedDate.hpp"
#include "engine/reflect/NumberText.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "game/core/OfflineTimeManager.hpp"

namespace {

constexpr std::int64_t kHour = 3600 * engine::kTicksPerSecond;

void Decode(std::int64_t packed, const engine::TimeZone& zone) {
    engine::DateTime decoded;
    if (!engine::UnpackDate(packed, zone, decoded)) return;
    FUZZ_CHECK(decoded.ticks >= 0 && decoded.ticks <= engine::kMaxDateTicks);
    std::int64_t instant = game::StoredInstant(packed, decoded, zone);
    // Elapsed counts against a few "now"s, including both ends of the calendar.
    for (std::int64_t now : {std::int64_t{0}, engine::kMaxDateTicks, decoded.ticks, instant / 2})
        (void)game::ElapsedWholeSeconds(instant, now);
    FUZZ_CHECK(!engine::FormatDateTime(decoded.ticks).empty());
}

void RoundTrip(std::int64_t bits) {
    // Any calendar time and any offset below a day, as the bits choose them.
    std::int64_t local = static_cast<std::int64_t>(static_cast<std::uint64_t>(bits) % (engine::kMaxDateTicks + 1));
    std::int64_t offset = (static_cast<std::int64_t>((static_cast<std::uint64_t>(bits) >> 40) % 57) - 28) * kHour / 2;
    engine::FixedTimeZone zone(offset);
    std::int64_t packed = engine::PackLocalDate(local, offset);
    FUZZ_CHECK(packed < 0);
    engine::DateTime back;
    FUZZ_CHECK(engine::UnpackDate(packed, zone, back));
    FUZZ_CHECK(back.ticks == local && back.kind == engine::DateKind::Local);
    FUZZ_CHECK(game::StoredInstant(packed, back, zone) == local - offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The zone with daylight saving that the tests also use, so that both offsets are reached.
    static const bool zoneSet = setenv("TZ", "Europe/Berlin", 1) == 0;
    (void)zoneSet;
    static const engine::SystemTimeZone systemZone;
    static const engine::FixedTimeZone east(14 * kHour), west(-12 * kHour), utc(0);

    std::int64_t values[2] = {0, 0};
    int count = 0;
    long long parsed;
    if (engine::ParseInt64(fuzz::AsText(data, size), parsed)) values[count++] = parsed;
    if (size >= 8) {
        std::int64_t raw;
        std::memcpy(&raw, data, sizeof raw);
        values[count++] = raw;
    }
    for (int i = 0; i < count; ++i) {
        for (const engine::TimeZone* zone : {static_cast<const engine::TimeZone*>(&systemZone),
                                              static_cast<const engine::TimeZone*>(&east),
                                              static_cast<const engine::TimeZone*>(&west),
                                              static_cast<const engine::TimeZone*>(&utc)})
            Decode(values[i], *zone);
        RoundTrip(values[i]);
    }
    return 0;
}

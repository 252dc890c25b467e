// Bit work is done on unsigned values so that setting bit 63 and the 2^62 wrap are defined behaviour.
#include "engine/app/PackedDate.hpp"

#include "engine/app/DateTime.hpp"

namespace engine {
namespace {

// The low 62 bits hold the ticks and the top two the kind; kMaxDateTicks fits below 2^62.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;

std::int64_t Signed(std::uint64_t bits) {
    // Two's complement without relying on an implementation-defined conversion.
    if (bits <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(bits);
    // With bit 63 set, ~bits fits in the signed type; all ones gives -0 - 1 = -1.
    return -static_cast<std::int64_t>(~bits) - 1;
}

}  // namespace

std::int64_t PackLocalDate(std::int64_t localTicks, std::int64_t utcOffsetTicks) {
    std::int64_t utc = localTicks - utcOffsetTicks;
    // Local midnight of 0001-01-01 at +09:00 is nine hours below zero in UTC, so it is stored as
    // 2^62 less nine hours.
    if (utc < 0) utc += kTicksCeiling;
    return Signed((static_cast<std::uint64_t>(utc) & kTicksMask) | (std::uint64_t{2} << 62));
}

std::int64_t PackDate(std::int64_t ticks, DateKind kind) {
    return Signed((static_cast<std::uint64_t>(ticks) & kTicksMask) | (static_cast<std::uint64_t>(kind) << 62));
}

bool UnpackDate(std::int64_t packed, const TimeZone& zone, DateTime& out) {
    auto bits = static_cast<std::uint64_t>(packed);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    unsigned kind = static_cast<unsigned>(bits >> 62);
    // These kinds keep their ticks as stored, and the zone is not consulted.
    if (kind < 2) {
        if (ticks > kMaxDateTicks) return false;
        out = {ticks, static_cast<DateKind>(kind)};
        return true;
    }
    // Values within a day of 2^62 are the negative UTC ticks that PackLocalDate wrapped, so the
    // wrap is undone before the zone is asked for its offset.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    std::int64_t local = ticks + zone.UtcOffsetAt(ticks);
    if (local < 0) local += kTicksPerDay;
    if (local < 0 || local > kMaxDateTicks) return false;
    out = {local, DateKind::Local};
    return true;
}

}  // namespace engine

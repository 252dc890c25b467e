// The packed 64-bit date value of the saved offline time, bit for bit:
//
//   bits 62-63  kind: 0 unspecified, 1 UTC, 2 local
//   bits 0-61   ticks of 100 ns since 0001-01-01 00:00:00
//
// Kind local stores the UTC ticks of the instant (the local wall-clock ticks minus the offset valid at
// that moment); a negative result has 2^62 added. The game always writes kind local, so bit 63 is set
// and the signed decimal text is negative.
//
// Decoding kind local takes bits 0-61 as UTC ticks (a value above 2^62 minus one day is first lowered by
// 2^62, undoing the wrap), adds the offset valid at that instant in the given zone and takes the result
// as local wall-clock ticks; a negative result has one day added. Kinds 0 and 1 are wall-clock ticks as
// they stand. Kind 3 (both bits set) is read like kind local. A value whose result lies outside
// 0001-01-01 .. 9999-12-31 does not decode.
#pragma once

#include <cstdint>

#include "engine/app/TimeZone.hpp"

namespace engine {

enum class DateKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    std::int64_t ticks = 0;  // wall-clock ticks since 0001-01-01
    DateKind kind = DateKind::Unspecified;
};

// The packed value of a local wall-clock time whose offset from UTC at that moment is `utcOffsetTicks`.
std::int64_t PackLocalDate(std::int64_t localTicks, std::int64_t utcOffsetTicks);
// Kinds unspecified and UTC keep the ticks as they are (`ticks` within 0 .. kMaxDateTicks).
std::int64_t PackDate(std::int64_t ticks, DateKind kind);

// False when the value holds no representable date-time.
bool UnpackDate(std::int64_t packed, const TimeZone& zone, DateTime& out);

}  // namespace engine

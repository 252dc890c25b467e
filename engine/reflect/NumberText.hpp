// Numbers to and from text, the same in every locale (a Japanese or German locale must not turn "0.5"
// into "0,5"). The general format is the shortest text that reads back to the same value: 100 shows as
// "100", 0.5 as "0.5", 37.9f as "37.9".
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Whole text must be a decimal integer (optional sign, digits, nothing else).
bool ParseInt64(std::string_view text, long long& out);
// Whole text must be a decimal number ("12", "-0.5", "1e3"), read with correct rounding, so that the
// text FormatGeneral writes reads back as exactly the same value. A number beyond the type's range is
// refused; one too small for it reads as the nearest value (0 or a subnormal).
bool ParseDouble(std::string_view text, double& out);
// The same for a 32-bit float, rounded once from the text (not through a double).
bool ParseFloat(std::string_view text, float& out);

std::string FormatGeneral(float value);
std::string FormatGeneral(double value);
// Fixed-point with `decimals` digits after the point, rounded half away from zero as players expect.
std::string FormatFixed(double value, int decimals);

}  // namespace engine

// fmt formats with the "C" conventions whatever the global locale, so it is used for every number that a
// player or a file sees. Parsing is done by hand for the same reason (strtod follows the locale).
#include "engine/reflect/NumberText.hpp"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>

namespace engine {

bool ParseInt64(std::string_view text, long long& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) return false;
    unsigned long long value = 0;
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        unsigned digit = static_cast<unsigned>(c - '0');
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = negative ? static_cast<long long>(0 - value) : static_cast<long long>(value);
    return true;
}

bool ParseDouble(std::string_view text, double& out) {
    // A strict decimal grammar; the value itself is computed from the digits with a long double
    // accumulator, exact for the short numbers that scene and save files hold.
    std::size_t i = 0, n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long double mantissa = 0;
    int exponent = 0;
    bool digits = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        mantissa = mantissa * 10 + (text[i++] - '0');
        digits = true;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            mantissa = mantissa * 10 + (text[i++] - '0');
            --exponent;
            digits = true;
        }
    }
    if (!digits) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '-' || text[i] == '+')) expNegative = text[i++] == '-';
        int e = 0;
        bool expDigits = false;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            if (e < 100000) e = e * 10 + (text[i] - '0');
            ++i;
            expDigits = true;
        }
        if (!expDigits) return false;
        exponent += expNegative ? -e : e;
    }
    if (i != n) return false;
    long double value = mantissa * std::pow(10.0L, exponent);
    out = static_cast<double>(negative ? -value : value);
    return std::isfinite(out);
}

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == std::floor(value) && std::fabs(value) < 1e15f) return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{}", value);
}

std::string FormatGeneral(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == std::floor(value) && std::fabs(value) < 1e15) return fmt::format("{}", static_cast<long long>(value));
    return fmt::format("{}", value);
}

std::string FormatFixed(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0;  // no "-0.000"
    return fmt::format("{:.{}f}", rounded, decimals);
}

}  // namespace engine

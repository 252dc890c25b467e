// fmt formats with the "C" conventions whatever the global locale, so it is used for every number that a
// player or a file sees; reading goes through strtod under a "C" locale of its own for the same reason.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1  // strtod_l and strtof_l (glibc and the browser's musl declare them under it)
#endif
#include "engine/reflect/NumberText.hpp"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fmt/format.h>
#include <locale.h>
#include <stdlib.h>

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

namespace {

// The strict decimal grammar of scene, save and input files: optional sign, digits with an optional
// fraction, an optional exponent; no spaces, no hex, no "inf" or "nan" (which strtod would take).
bool IsDecimalNumber(std::string_view text) {
    std::size_t i = 0, n = text.size();
    auto digitsFrom = [&](std::size_t& at) {
        std::size_t first = at;
        while (at < n && text[at] >= '0' && text[at] <= '9') ++at;
        return at - first;
    };
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t digits = digitsFrom(i);
    if (i < n && text[i] == '.') {
        ++i;
        digits += digitsFrom(i);
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
        if (digitsFrom(i) == 0) return false;
    }
    return i == n;
}

// strtod rounds correctly but reads the decimal point of the global locale; under its own "C" locale it
// reads "0.5" the same whatever the player's language. The locale lives as long as the program.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

template <class Number, class Convert>
bool ParseWith(std::string_view text, Number& out, Convert convert) {
    if (!IsDecimalNumber(text)) return false;
    const std::string terminated(text);  // strtod needs the terminating zero
    char* end = nullptr;
    Number value = convert(terminated.c_str(), &end, CLocale());
    if (end != terminated.c_str() + terminated.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace

bool ParseDouble(std::string_view text, double& out) { return ParseWith(text, out, strtod_l); }

bool ParseFloat(std::string_view text, float& out) { return ParseWith(text, out, strtof_l); }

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

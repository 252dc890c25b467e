// Reading is strict: anything this build did not write (an unknown member, a newer version, a value of
// the wrong form) makes the file unreadable, so that it is set aside instead of being half-read and then
// overwritten without the parts that were not understood.
#include "engine/store/SettingsFormat.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fmt/format.h>
#include <limits>

#include "engine/reflect/Json.hpp"

namespace engine {
namespace {

constexpr const char* kFormatName = "emberisle settings";

std::uint32_t FloatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatFromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

Value FloatValue(float f) {
    if (!std::isfinite(f)) return Value(fmt::format("0x{:08x}", FloatBits(f)));
    // The shortest text for the float, read the way the loader reads it; if that ever failed to give the
    // same bits, the widened double (exact by construction) is written instead.
    Value parsed;
    JsonError ignored;
    if (ParseJson(fmt::format("{}", f), parsed, ignored) && parsed.IsNumber()) {
        double d = parsed.AsDouble();
        if (FloatBits(static_cast<float>(d)) == FloatBits(f)) return Value(d);
    }
    return Value(static_cast<double>(f));
}

// JSON's escapes for a string that is valid UTF-8 (the store refuses any other): quotes, backslashes and
// control characters, the short forms where JSON has them; everything else as it is.
void AppendJsonString(std::string_view text, std::string& out) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                else out += c;
        }
    }
    out += '"';
}

bool ReadFloat(const Value& v, float& out) {
    if (v.IsString()) {
        const std::string& s = v.AsString();
        if (s.size() != 10 || s[0] != '0' || s[1] != 'x') return false;
        std::uint32_t bits = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            char c = s[i];
            int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) return false;
            bits = bits << 4 | static_cast<std::uint32_t>(d);
        }
        out = FloatFromBits(bits);
        return true;
    }
    if (!v.IsNumber()) return false;
    double d = v.AsDouble();
    // The shortest text of the largest float reads as a double just above it; anything from half a unit
    // in the last place above on would round to infinity, which a finite number never means here.
    const double largest = std::numeric_limits<float>::max();
    const double halfUlp = std::ldexp(1.0, 103);
    if (!std::isfinite(d) || std::fabs(d) >= largest + halfUlp) return false;
    out = std::fabs(d) > largest ? std::copysign(std::numeric_limits<float>::max(), static_cast<float>(d))
                                 : static_cast<float>(d);
    return true;
}

// The place in error messages is only built for an error: a save set reads hundreds of entries.
std::string PlaceOf(const std::string& key) { return "/values/" + JsonPointerEscape(key); }

bool ReadEntry(const std::string& key, const Value& v, SettingValue& out, std::string& why) {
    if (!v.IsObject() || v.Size() != 1) {
        why = PlaceOf(key) + ": expected an object with one member, \"int\", \"float\" or \"string\"";
        return false;
    }
    const auto& [type, value] = v.Members().front();
    if (type == "int") {
        if (!value.IsInt() || value.AsInt() < std::numeric_limits<int>::min() ||
            value.AsInt() > std::numeric_limits<int>::max()) {
            why = PlaceOf(key) + "/int: expected a 32-bit integer";
            return false;
        }
        out = static_cast<int>(value.AsInt());
    } else if (type == "float") {
        float f = 0;
        if (!ReadFloat(value, f)) {
            why = PlaceOf(key) + "/float: expected a 32-bit float (a number, or its bits as \"0x7fc00000\")";
            return false;
        }
        out = f;
    } else if (type == "string") {
        if (!value.IsString()) {
            why = PlaceOf(key) + "/string: expected a string";
            return false;
        }
        out = value.AsString();
    } else {
        why = PlaceOf(key) + ": unknown type \"" + type + "\"; expected \"int\", \"float\" or \"string\"";
        return false;
    }
    return true;
}

}  // namespace

// The text is written directly rather than through a document tree: a save set holds one key per entity
// of the scene, and building a tree of them cost the main loop more than writing the text. The layout is
// the one ToJson gives with an indent of 2 (the tests hold the two to the same text).
std::string SettingsToText(const SettingEntries& entries) {
    std::string out = "{\n  \"format\": ";
    AppendJsonString(kFormatName, out);
    out += fmt::format(",\n  \"version\": {},\n  \"values\": ", kSettingsFormatVersion);
    if (entries.empty()) return out + "{}\n}\n";
    out.reserve(out.size() + entries.size() * 48);
    out += '{';
    bool first = true;
    for (const auto& [key, setting] : entries) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        AppendJsonString(key, out);
        out += ": {\n      ";
        if (const int* i = std::get_if<int>(&setting)) {
            out += "\"int\": ";
            out += fmt::format_int(*i).c_str();
        } else if (const float* f = std::get_if<float>(&setting)) {
            out += "\"float\": ";
            out += ToJson(FloatValue(*f));
        } else {
            out += "\"string\": ";
            AppendJsonString(std::get<std::string>(setting), out);
        }
        out += "\n    }";
    }
    out += "\n  }\n}\n";
    return out;
}

bool SettingsToCheckedText(const SettingEntries& entries, std::string& text, std::string& why) {
    text = SettingsToText(entries);
    SettingEntries check;
    std::string readWhy;
    if (SettingsFromText(text, check, readWhy) && SameSettings(check, entries)) return true;
    why = "the text would not read back as the same values" + (readWhy.empty() ? std::string() : " (" + readWhy + ")");
    return false;
}

bool SettingsFromText(std::string_view text, SettingEntries& out, std::string& why) {
    Value root;
    JsonError error;
    if (!ParseJson(text, root, error)) {
        why = "not valid JSON: " + error.ToString();
        return false;
    }
    if (!root.IsObject()) {
        why = std::string("the file holds ") + root.TypeName() + ", not a settings object";
        return false;
    }
    const Value* format = root.Find("format");
    if (!format || !format->IsString() || format->AsString() != kFormatName) {
        why = "/format: not \"" + std::string(kFormatName) + "\"";
        return false;
    }
    const Value* version = root.Find("version");
    if (!version || !version->IsInt()) {
        why = "/version: expected the format version as an integer";
        return false;
    }
    if (version->AsInt() != kSettingsFormatVersion) {
        why = fmt::format("/version: format version {} is not the version this build reads ({})", version->AsInt(),
                          kSettingsFormatVersion);
        return false;
    }
    for (const auto& [member, value] : root.Members()) {
        if (member != "format" && member != "version" && member != "values") {
            why = "/" + JsonPointerEscape(member) + ": unknown member";
            return false;
        }
    }
    const Value* values = root.Find("values");
    if (!values || !values->IsObject()) {
        why = "/values: expected an object of settings";
        return false;
    }
    SettingEntries entries;
    for (const auto& [key, value] : values->Members()) {
        SettingValue setting;
        if (!ReadEntry(key, value, setting, why)) return false;
        entries.insert_or_assign(entries.end(), key, std::move(setting));  // the file keeps them sorted
    }
    out = std::move(entries);
    return true;
}

bool SameSetting(const SettingValue& a, const SettingValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) return FloatBits(*fa) == FloatBits(std::get<float>(b));
    return a == b;
}

bool SameSettings(const SettingEntries& a, const SettingEntries& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !SameSetting(ia->second, ib->second)) return false;
    return true;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07u;
        else return false;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= n) return false;
            auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0u) != 0x80u) return false;
            cp = cp << 6 | (cc & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace engine

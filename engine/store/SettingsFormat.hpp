// The settings file's text, version 1 (docs/save-format.md describes it for people):
//
//   {"format": "emberisle settings", "version": 1,
//    "values": {"Hp": {"float": 100}, "ScoreKinomi": {"int": 3}, "OnlineManager00": {"string": "{...}"}}}
//
// Keys are sorted by their UTF-8 bytes, so the same store always gives the same text. A float is the
// shortest decimal that reads back to the same 32-bit value (checked when written; the exact widened
// double otherwise); infinities and NaN, which JSON cannot hold, are their bits as "0x7fc00000".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;
using SettingEntries = std::map<std::string, SettingValue, std::less<>>;

inline constexpr int kSettingsFormatVersion = 1;

std::string SettingsToText(const SettingEntries& entries);
// The text, read back and checked to load as exactly `entries`: false with the reason when it would not,
// so that such a text is never written.
bool SettingsToCheckedText(const SettingEntries& entries, std::string& text, std::string& why);
// False with the reason (and the place) when the text is not a settings file this build can read.
bool SettingsFromText(std::string_view text, SettingEntries& out, std::string& why);

// Equal types and values, floats compared bit for bit (so -0 differs from 0 and a NaN equals itself).
bool SameSetting(const SettingValue& a, const SettingValue& b);
bool SameSettings(const SettingEntries& a, const SettingEntries& b);

bool IsValidUtf8(std::string_view text);

}  // namespace engine

// The settings text is written by hand for speed; it must stay the text the document tree gives (the
// layout docs/save-format.md shows), byte for byte, and read back as the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <limits>

#include "engine/reflect/Json.hpp"
#include "engine/store/SettingsFormat.hpp"

namespace engine {
namespace {

// The same file built as a document tree and written by ToJson.
std::string TreeText(const SettingEntries& entries) {
    Value values = Value::MakeObject();
    for (const auto& [key, setting] : entries) {
        Value entry = Value::MakeObject();
        if (const int* i = std::get_if<int>(&setting)) entry.Set("int", Value(*i));
        else if (const std::string* s = std::get_if<std::string>(&setting)) entry.Set("string", Value(*s));
        else {
            // The shortest decimal as read back, or the exact double where that loses the bits (-0).
            float f = std::get<float>(setting);
            Value parsed;
            JsonError ignored;
            if (std::isfinite(f)) {
                EXPECT_TRUE(ParseJson(fmt::format("{}", f), parsed, ignored));
                bool same = std::signbit(static_cast<float>(parsed.AsDouble())) == std::signbit(f) &&
                            static_cast<float>(parsed.AsDouble()) == f;
                entry.Set("float", Value(same ? parsed.AsDouble() : static_cast<double>(f)));
            } else {
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                entry.Set("float", Value(fmt::format("0x{:08x}", bits)));
            }
        }
        values.Set(key, std::move(entry));
    }
    Value root = Value::MakeObject();
    root.Set("format", Value("emberisle settings"));
    root.Set("version", Value(1));
    root.Set("values", std::move(values));
    return ToJson(root, 2) + "\n";
}

TEST(SettingsFormat, TheTextIsTheDocumentTreesTextAndReadsBack) {
    std::string controls;
    for (char c = 1; c < 0x20; ++c) controls += c;
    const SettingEntries tables[] = {
        {},
        {{"ScoreKinomi", 3}},
        {{"Hp", 37.9f}, {"MaxHp", 100.0f}, {"tiny", 1e-40f}, {"huge", 3.4e38f}, {"big", 1e10f}, {"neg0", -0.0f},
         {"inf", std::numeric_limits<float>::infinity()}, {"nan", std::numeric_limits<float>::quiet_NaN()}},
        {{"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}, {"zero", 0}},
        {{"木の実", std::string("デカイトリ")}, {"", std::string()}, {"quote\"back\\slash/", std::string("\"\\/")},
         {"controls", controls + "\x7f"}, {std::string("nul\0key", 7), std::string("a\0b", 3)},
         {"OnlineManager00", std::string(R"({"SaveResources":0,"SecondsToNextResourceTimer":0.0})")}},
    };
    for (const SettingEntries& entries : tables) {
        std::string text = SettingsToText(entries);
        EXPECT_EQ(text, TreeText(entries));
        SettingEntries back;
        std::string why;
        ASSERT_TRUE(SettingsFromText(text, back, why)) << why << "\n" << text;
        EXPECT_TRUE(SameSettings(back, entries)) << text;
    }
}

// Large objects find repeated names through an index, small ones by a search; both keep the last value.
TEST(SettingsFormat, ARepeatedKeyTakesItsLastValueInObjectsOfAnySize) {
    for (int keys : {3, 16, 17, 400}) {
        SCOPED_TRACE(keys);
        std::string values;
        for (int i = 0; i < keys; ++i) values += fmt::format("\"k{}\": {{\"int\": {}}}, ", i, i);
        std::string text = R"({"format": "emberisle settings", "version": 1, "values": {)" + values +
                           R"("k1": {"int": 99}, "k0": {"int": -5}}})";
        SettingEntries back;
        std::string why;
        ASSERT_TRUE(SettingsFromText(text, back, why)) << why;
        EXPECT_EQ(back.size(), static_cast<std::size_t>(keys));
        EXPECT_EQ(std::get<int>(back.at("k0")), -5);
        EXPECT_EQ(std::get<int>(back.at("k1")), 99);
        EXPECT_EQ(std::get<int>(back.at("k2")), 2);
    }
}

}  // namespace
}  // namespace engine

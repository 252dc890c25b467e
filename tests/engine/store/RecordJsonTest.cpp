/*
 * Checks how records turn into JSON text and back, using two small structs whose Layout() ties
 * member names to fields. ToRecordJson must give exact text, and FromRecordJson must restore the
 * same values from it. Reading is lenient about the form of numbers, the order of members and
 * unknown members, but strict about missing members, types and ranges. A read that fails returns
 * false, puts the reason in its last argument and leaves the record as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/store/RecordJson.hpp"

namespace engine {
namespace {

struct TimeRecord {
    std::string dateTimeString;
    // The layout is a function-local static: built on the first call, then shared by reference for
    // the rest of the run. The text given to Field is the member name that appears in the JSON.
    static const RecordLayout<TimeRecord>& Layout() {
        static const auto layout = RecordLayout<TimeRecord>().Field("dateTimeString", &TimeRecord::dateTimeString);
        return layout;
    }
};

// Stays an aggregate, without constructors, so that the tests can write {2, 4.0}; fields left out
// take the zeros given here.
struct ResourceRecord {
    int SaveResources = 0;
    double SecondsToNextResourceTimer = 0;
    static const RecordLayout<ResourceRecord>& Layout() {
        static const auto layout = RecordLayout<ResourceRecord>()
                                       .Field("SaveResources", &ResourceRecord::SaveResources)
                                       .Field("SecondsToNextResourceTimer", &ResourceRecord::SecondsToNextResourceTimer);
        return layout;
    }
};

// A double keeps a fraction or an exponent even when it is whole: 4 is written as 4.0, while the
// int 2 stays 2. Other values use a short decimal that still reads back to the same double, such
// as 0.3333333333333333 for 1.0 / 3.0.
TEST(RecordJson, WritesTheSavedRecordsExactly) {
    EXPECT_EQ(ToRecordJson(TimeRecord{"-8584035949254775808"}), R"({"dateTimeString":"-8584035949254775808"})");
    EXPECT_EQ(ToRecordJson(ResourceRecord{}), R"({"SaveResources":0,"SecondsToNextResourceTimer":0.0})");
    const struct {
        ResourceRecord record;
        const char* json;
    } cases[] = {
        {{2, 4.0}, R"({"SaveResources":2,"SecondsToNextResourceTimer":4.0})"},
        {{-7, 0.1}, R"({"SaveResources":-7,"SecondsToNextResourceTimer":0.1})"},
        {{2147483647, -2.5}, R"({"SaveResources":2147483647,"SecondsToNextResourceTimer":-2.5})"},
        {{0, 1e300}, R"({"SaveResources":0,"SecondsToNextResourceTimer":1e+300})"},
        {{0, 1.0 / 3.0}, R"({"SaveResources":0,"SecondsToNextResourceTimer":0.3333333333333333})"},
        {{0, -0.0}, R"({"SaveResources":0,"SecondsToNextResourceTimer":-0.0})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToRecordJson(c.record), c.json);
        // No case contains 99, so a field that the reader failed to fill would show up in the
        // comparisons.
        ResourceRecord back{99, 99};
        std::string why;
        ASSERT_TRUE(FromRecordJson(c.json, back, why)) << c.json << ": " << why;
        EXPECT_EQ(back.SaveResources, c.record.SaveResources);
        EXPECT_EQ(back.SecondsToNextResourceTimer, c.record.SecondsToNextResourceTimer);
        // -0.0 == 0.0 is true, so the comparison above cannot see a lost minus sign; the sign bit
        // can.
        EXPECT_EQ(std::signbit(back.SecondsToNextResourceTimer), std::signbit(c.record.SecondsToNextResourceTimer));
    }
    // Strings keep every character; JSON escapes only what it must.
    TimeRecord text{"時間 \"引用\"\n"};
    EXPECT_EQ(ToRecordJson(text), "{\"dateTimeString\":\"時間 \\\"引用\\\"\\n\"}");
    TimeRecord back;
    std::string why;
    ASSERT_TRUE(FromRecordJson(ToRecordJson(text), back, why)) << why;
    EXPECT_EQ(back.dateTimeString, text.dateTimeString);
}

// What counts for an int member is the value, not the spelling: 3.0 and 3e0 both read as 3. A
// double member likewise takes a plain 4. The lowest int, -2147483648, is still accepted; one less
// is refused in the next test.
TEST(RecordJson, ReadsNumbersInIntegralAndFractionalForm) {
    const struct {
        const char* json;
        int resources;
        double seconds;
    } cases[] = {
        {R"({"SaveResources":3,"SecondsToNextResourceTimer":4})", 3, 4.0},
        {R"({"SaveResources":3.0,"SecondsToNextResourceTimer":4.25})", 3, 4.25},
        {R"({"SaveResources":3e0,"SecondsToNextResourceTimer":-1E-3})", 3, -0.001},
        {R"({"SaveResources":-2147483648,"SecondsToNextResourceTimer":0})", std::numeric_limits<int>::min(), 0},
        // Members in another order, spaces, and members the record does not have.
        {R"( { "extra": [1, {"x": null}], "SecondsToNextResourceTimer" : 1.5 , "SaveResources" : 1 } )", 1, 1.5},
    };
    for (const auto& c : cases) {
        ResourceRecord r;
        std::string why;
        ASSERT_TRUE(FromRecordJson(c.json, r, why)) << c.json << ": " << why;
        EXPECT_EQ(r.SaveResources, c.resources) << c.json;
        EXPECT_EQ(r.SecondsToNextResourceTimer, c.seconds) << c.json;
    }
}

// Reading is all or nothing. With {"SaveResources":1} the first member is good and the second
// missing, and the record must still hold 5 rather than 1.
TEST(RecordJson, EveryKindOfBadTextFailsAndLeavesTheRecordAlone) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"", "not JSON: "},
        {"{\"SaveResources\":1,", "not JSON: "},
        {"SaveResources=1", "not JSON: "},
        {"{\"SaveResources\":1} trailing", "not JSON: "},
        {"[1, 2.0]", "expected a JSON object, not an array"},
        {"\"text\"", "expected a JSON object, not a string"},
        {"null", "expected a JSON object, not null"},
        {R"({"SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" is missing"},
        {R"({"SaveResources":1})", "member \"SecondsToNextResourceTimer\" is missing"},
        {R"({"SaveResources":"1","SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" should be an integer, not a string"},
        {R"({"SaveResources":true,"SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" should be an integer, not a boolean"},
        {R"({"SaveResources":1,"SecondsToNextResourceTimer":null})", "member \"SecondsToNextResourceTimer\" should be a number, not null"},
        {R"({"SaveResources":1,"SecondsToNextResourceTimer":[1]})", "member \"SecondsToNextResourceTimer\" should be a number, not an array"},
        {R"({"SaveResources":1.5,"SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" should be a whole number"},
        {R"({"SaveResources":2147483648,"SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" is out of range for a 32-bit integer"},
        {R"({"SaveResources":-2147483649,"SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" is out of range for a 32-bit integer"},
        {R"({"SaveResources":1e10,"SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" is out of range for a 32-bit integer"},
        {R"({"SaveResources":99999999999999999999999,"SecondsToNextResourceTimer":1.0})", "member \"SaveResources\" is out of range for a 32-bit integer"},
        {R"({"SaveResources":1,"SecondsToNextResourceTimer":1e400})", "not JSON: "},  // the reader calls it an overflow
    };
    for (const auto& c : cases) {
        // Neither value occurs in a case, so a partial write cannot go unnoticed.
        ResourceRecord r{5, 6.5};
        std::string why;
        EXPECT_FALSE(FromRecordJson(c.json, r, why)) << c.json;
        // rfind with position 0 tests for a prefix. The "not JSON: " cases list only that start,
        // because the parser's own message follows it.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.json << " gave: " << why;
        EXPECT_EQ(r.SaveResources, 5);
        EXPECT_EQ(r.SecondsToNextResourceTimer, 6.5);
    }
    TimeRecord t{"kept"};
    std::string why;
    // The same digits without quotes are a number, and a string member does not convert numbers to
    // text.
    EXPECT_FALSE(FromRecordJson(R"({"dateTimeString":-8584035949254775808})", t, why));
    EXPECT_EQ(why, "member \"dateTimeString\" should be a string, not an integer");
    EXPECT_EQ(t.dateTimeString, "kept");
}

// JSON has no infinity, so the writer puts null in its place. A double member refuses null, so
// such a record can be written but not loaded again.
TEST(RecordJson, ANonFiniteDoubleHasNoJsonFormAndDoesNotReadBack) {
    std::string json = ToRecordJson(ResourceRecord{1, std::numeric_limits<double>::infinity()});
    EXPECT_EQ(json, R"({"SaveResources":1,"SecondsToNextResourceTimer":null})");
    ResourceRecord r;
    std::string why;
    EXPECT_FALSE(FromRecordJson(json, r, why));
}

}  // namespace
}  // namespace engine

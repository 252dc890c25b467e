// Documents nested beyond reason (a damaged save, a hostile scene) are refused where they are read, with
// the place, and no document of any depth can overflow the stack when it is torn down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Log.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/store/RecordJson.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/engine/store/TempFolder.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

// Feeds over-nested text to the JSON parser, the settings store, the record reader and the scene
// loader, and expects each to name the depth limit instead of crashing. Nested makes that text
// from depth openings, an inner part and depth closings, so depth 2 with square brackets gives
// "[[]]". The teardown test instead builds its tree from Value moves, because the parser would
// refuse such a depth.
std::string Nested(std::size_t depth, const std::string& open, const std::string& close, const std::string& inner = "") {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(DeepDocument, AHalfMillionLevelTreeIsTornDownWithoutRecursion) {
    Value v = Value::MakeArray();
    // Wraps the tree from the inside out, alternating objects and arrays so that the teardown
    // meets both kinds. Moving v hands over the tree built so far instead of copying it at every
    // level.
    for (int i = 0; i < 500000; ++i) {
        Value outer = (i % 2) ? Value::MakeArray() : Value::MakeObject();
        if (v.IsArray() || v.IsObject()) {
            if (outer.IsArray()) outer.PushBack(std::move(v));
            else outer.Set("a", std::move(v));
        }
        v = std::move(outer);
    }
    v = Value();  // the old tree dies here
    EXPECT_TRUE(v.IsNull());
}

TEST(DeepDocument, NestingBeyondTheLimitIsRefusedAtItsBracketBeforeAnythingIsBuilt) {
    struct Case {
        std::string text;
        bool ok;
        std::size_t line, column;
    };
    const std::size_t limit = kMaxJsonDepth;
    const Case cases[] = {
        {Nested(limit, "[", "]"), true, 0, 0},
        {Nested(limit, "{\"a\":", "}", "1"), true, 0, 0},
        {Nested(limit + 1, "[", "]"), false, 1, limit + 1},
        {Nested(500000, "[", "]"), false, 1, limit + 1},
        {std::string(500000, '['), false, 1, limit + 1},  // the 1 MB settings file of the report
        {Nested(300000, "{\"a\":", "}", "1"), false, 1, limit * 5 + 1},
        {"{\"a\":\n" + Nested(limit, "[", "]") + "}", false, 2, limit},
        // Brackets inside strings are text, also after an escaped quote.
        {"[\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"]", true, 0, 0},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters go into the trace, since some of these texts run to more
        // than a million.
        SCOPED_TRACE(c.text.substr(0, 40));
        Value v;
        JsonError error;
        ASSERT_EQ(ParseJson(c.text, v, error), c.ok) << error.ToString();
        if (!c.ok) {
            EXPECT_EQ(error.line, c.line);
            EXPECT_EQ(error.column, c.column);
            EXPECT_NE(error.message.find("nest deeper than 128 levels"), std::string::npos) << error.message;
            EXPECT_TRUE(v.IsNull());
        }
    }
}

TEST(DeepDocument, ASaveMadeOfNestedBracketsIsSetAsideAndTheStoreStarts) {
    test::TempFolder dir;
    {
        // The inner block closes the stream, so the whole file is on disk before the store reads
        // it.
        std::ofstream out(dir / "settings.json", std::ios::binary);
        out << std::string(500000, '[');
    }
    LogCapture log;
    // The log capture above has to exist first, because the store reads the file while it is being
    // constructed. The fixed time text makes the name of the set-aside file predictable.
    SettingsStore store(std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dir.path(),
                                                              [] { return std::string("20261231-010000"); }));
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.json.unreadable-20261231-010000"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("nest deeper than 128 levels"), std::string::npos) << log.lines()[0];
}

struct Minute {
    int SaveResources = 0;
    static const RecordLayout<Minute>& Layout() {
        static const auto layout = RecordLayout<Minute>().Field("SaveResources", &Minute::SaveResources);
        return layout;
    }
};

TEST(DeepDocument, ARecordHoldingThreeHundredThousandNestedObjectsIsRefusedAndLeftAlone) {
    Minute record{7};
    std::string why;
    // SaveResources is valid and comes before the deep field, so a reader that filled the record
    // as it went would leave 1 there instead of 7.
    std::string text = "{\"SaveResources\": 1, \"x\": " + Nested(300000, "{\"a\":", "}", "1") + "}";
    EXPECT_FALSE(FromRecordJson(text, record, why));
    EXPECT_EQ(record.SaveResources, 7);
    EXPECT_NE(why.find("nest deeper"), std::string::npos) << why;
}

TEST(DeepDocument, DeeplyNestedEntitiesAreAFaultOfTheSceneNotACrash) {
    test::Harness h;
    // Each entity adds two levels, its object and its children array, so this text nests about
    // 200000 deep.
    std::string entity = Nested(100000, "{\"name\": \"E\", \"children\": [", "]}", "{\"name\": \"Leaf\"}");
    auto errors = h.LoadTextErrors("{\"entities\": [" + entity + "]}", "deep.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "deep.json");
    EXPECT_NE(errors[0].message.find("line 1, column "), std::string::npos) << errors[0].ToString();
    EXPECT_NE(errors[0].message.find("nest deeper than 128 levels"), std::string::npos) << errors[0].ToString();
    // Within the limit the same shape loads.
    test::Harness ok;
    // The scene object and its entities array make 2 levels, 60 entities add 120 and the leaf 1,
    // which gives 123 of the 128 allowed. With 63 entities it would be 129 and refused.
    EXPECT_TRUE(ok.LoadText("{\"entities\": [" + Nested(60, "{\"name\": \"E\", \"children\": [", "]}", "{\"name\": \"Leaf\"}") + "]}"));
}

}  // namespace
}  // namespace engine

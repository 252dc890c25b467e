// The soak's short form: ten game minutes of the campfire scene with a random session, saving into a data
// folder, and a proof that its checks see a value out of range.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/store/TempFolder.hpp"
#include "tests/robustness/support/Soak.hpp"

namespace robust {
namespace {

TEST(Soak, TenMinutesOfTheCampfireSceneHoldUp) {
    for (std::uint64_t seed : {1u, 2u}) {
        SoakConfig config;
        config.contentDir = EMBERISLE_CONTENT_DIR;
        config.generatedDir = EMBERISLE_GENERATED_DIR;
        config.seed = seed;
        config.seconds = 600;
        engine::test::TempFolder data;
        config.dataDir = data.path();
        SoakReport report = RunSoak(config);
        SCOPED_TRACE(report.Summary());
        EXPECT_TRUE(report.faults.empty()) << ::testing::PrintToString(report.faults);
        EXPECT_EQ(report.frames, 18000);
        EXPECT_GT(report.valuesChecked, 0) << "the campfire scene has a counter whose values are checked";
        EXPECT_GT(report.keysSaved, 100) << "the trips to the background saved the activity snapshot";
    }
}

TEST(Soak, ItsChecksSeeAValueOutOfRange) {
    engine::test::TempFolder dir;
    std::filesystem::create_directories(dir / "scenes");
    // A counter whose fish count is negative from the start.
    std::ofstream(dir / "scenes/negative.json") << R"({"entities": [{"name": "Counter",
        "components": [{"type": "Counter", "fields": {"scoreFish": -1, "hpTime": 0}}]}]})";
    SoakConfig config;
    config.contentDir = dir.path();
    config.scene = "negative";
    config.seconds = 2;
    SoakReport report = RunSoak(config);
    ASSERT_FALSE(report.faults.empty());
    EXPECT_NE(report.faults[0].find("Counter.scoreFish is -1"), std::string::npos) << report.faults[0];
}

}  // namespace
}  // namespace robust

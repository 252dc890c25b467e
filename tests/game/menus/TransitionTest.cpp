// The screen transition's progress, frame by frame at 30 fps, as the effect's material receives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.hpp"
#include "game/GameTypes.hpp"
#include "tests/support/Harness.hpp"

using engine::test::Harness;

namespace {

std::string Scene(const std::string& transitionTime) {
    return R"({"assets": {"material:fx": {"shader": "transition", "floats": {"_Progress": 0.5}}},
      "entities": [{"name": "FX", "components": [{"type": "TransitionPostEffect",
        "fields": {"postEffectMaterial": "material:fx", "transitionTime": )" +
           transitionTime + "}}]}]}";
}

// "_Progress" as the routine's start leaves it (element 0, started after the first frame as a scene
// event would), then after each of the following frames.
std::vector<float> ProgressByFrame(const std::string& transitionTime, const char* routine) {
    Harness h(game::RegisterAllTypes);
    EXPECT_TRUE(h.LoadText(Scene(transitionTime)));
    auto material = h.runtime().resources().Load<engine::Material>("fx");
    h.Frame();
    std::string why;
    EXPECT_TRUE(h.types().Invoke(*h.Find("FX")->GetComponentByTypeName("TransitionPostEffect"), routine,
                                 engine::Arg::None(), &why))
        << why;
    std::vector<float> written{material->GetFloat("_Progress")};
    for (int i = 0; i < 90; ++i) {
        h.Frame();
        written.push_back(material->GetFloat("_Progress"));
    }
    return written;
}

TEST(Transition, ForwardRisesLinearlyOverTheTimeAndEndsOnExactlyOne) {
    std::vector<float> p = ProgressByFrame("2", "Transition2");
    EXPECT_EQ(p[0], 0.0f);
    EXPECT_NEAR(p[1], 1.0f / 60, 1e-5);
    EXPECT_NEAR(p[2], 2.0f / 60, 1e-5);
    EXPECT_NEAR(p[59], 59.0f / 60, 1e-5);
    EXPECT_EQ(p[60], 1.0f);  // 60 frames (2 s) after it began
    EXPECT_EQ(p.back(), 1.0f);
}

TEST(Transition, BackwardFallsFromOneAndEndsOnExactlyZero) {
    std::vector<float> p = ProgressByFrame("2", "Transition");
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_NEAR(p[1], 59.0f / 60, 1e-5);
    EXPECT_NEAR(p[59], 1.0f / 60, 1e-5);
    EXPECT_EQ(p[60], 0.0f);
    EXPECT_EQ(p.back(), 0.0f);
}

TEST(Transition, NoTimeWritesTheEndValueAtOnce) {
    for (const char* time : {"0", "-1"}) {
        SCOPED_TRACE(time);
        EXPECT_EQ(ProgressByFrame(time, "Transition2")[0], 1.0f);
        EXPECT_EQ(ProgressByFrame(time, "Transition")[0], 0.0f);
    }
}

}  // namespace

// The runtime's systems in the frame's steps: in the order they were made, each in the steps it has, and
// one made during a step taking part in that very step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Runtime.hpp"
#include "tests/support/Harness.hpp"

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct LateSystem : engine::System {
    explicit LateSystem(engine::Runtime&) {}
    void EndOfFrame() override { Calls().push_back("late.EndOfFrame"); }
};

struct StepsSystem : engine::System {
    explicit StepsSystem(engine::Runtime& runtime) : runtime(runtime) {}
    void FixedStep() override { Calls().push_back("steps.FixedStep"); }
    void EndOfFrame() override {
        Calls().push_back("steps.EndOfFrame");
        runtime.system<LateSystem>();  // made during the step: it ends this frame too
    }
    engine::Runtime& runtime;
};

struct RoutineOnly : engine::System {
    explicit RoutineOnly(engine::Runtime&) {}
    void RoutineStep() override { Calls().push_back("routine.RoutineStep"); }
};

TEST(SystemSteps, SystemsRunTheStepsTheyHaveInTheOrderTheyWereMade) {
    engine::test::Harness h;
    h.runtime().system<RoutineOnly>();
    h.runtime().system<StepsSystem>();
    Calls().clear();
    h.Frame();  // the first frame's one fixed step
    EXPECT_EQ(Calls(), (std::vector<std::string>{"steps.FixedStep", "routine.RoutineStep", "steps.EndOfFrame",
                                                 "late.EndOfFrame"}));
    Calls().clear();
    h.Frame(2);  // two fixed steps each (0.1 s in all holds five)
    const std::vector<std::string> frame{"steps.FixedStep", "steps.FixedStep", "routine.RoutineStep",
                                         "steps.EndOfFrame", "late.EndOfFrame"};
    std::vector<std::string> twoFrames = frame;
    twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
    EXPECT_EQ(Calls(), twoFrames);
}

}  // namespace

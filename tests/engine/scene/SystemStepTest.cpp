// The runtime's systems in the frame's steps: in the order they were added, each in the steps it has; and
// asking for a system the runtime was not made with stops the program with its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct StepsSystem : engine::System {
    static constexpr const char* kName = "StepsSystem";
    explicit StepsSystem(engine::Runtime&) {}
    void FixedStep() override { Calls().push_back("steps.FixedStep"); }
    void EndOfFrame() override { Calls().push_back("steps.EndOfFrame"); }
};

struct RoutineOnly : engine::System {
    static constexpr const char* kName = "RoutineOnly";
    explicit RoutineOnly(engine::Runtime&) {}
    void RoutineStep() override { Calls().push_back("routine.RoutineStep"); }
};

struct LateSystem : engine::System {
    static constexpr const char* kName = "LateSystem";
    explicit LateSystem(engine::Runtime&) {}
    void EndOfFrame() override { Calls().push_back("late.EndOfFrame"); }
};

TEST(SystemSteps, SystemsRunTheStepsTheyHaveInTheOrderTheyWereAdded) {
    engine::TypeRegistry types;
    engine::Runtime runtime(types);
    runtime.AddSystem<RoutineOnly>();
    runtime.AddSystem<StepsSystem>();
    runtime.AddSystem<LateSystem>();
    Calls().clear();
    runtime.RunFrame(1.0 / 30.0);  // the first frame's one fixed step
    EXPECT_EQ(Calls(), (std::vector<std::string>{"steps.FixedStep", "routine.RoutineStep", "steps.EndOfFrame",
                                                 "late.EndOfFrame"}));
    Calls().clear();
    for (int i = 0; i < 2; ++i) runtime.RunFrame(1.0 / 30.0);  // two fixed steps each (0.1 s in all holds five)
    const std::vector<std::string> frame{"steps.FixedStep", "steps.FixedStep", "routine.RoutineStep",
                                         "steps.EndOfFrame", "late.EndOfFrame"};
    std::vector<std::string> twoFrames = frame;
    twoFrames.insert(twoFrames.end(), frame.begin(), frame.end());
    EXPECT_EQ(Calls(), twoFrames);
}

TEST(SystemStepsDeathTest, AskingForASystemTheRuntimeWasNotMadeWithNamesIt) {
    engine::TypeRegistry types;
    engine::Runtime runtime(types);
    runtime.AddSystem<RoutineOnly>();
    EXPECT_EQ(runtime.findSystem<engine::AudioSystem>(), nullptr);
    EXPECT_DEATH(runtime.system<engine::AudioSystem>(), "this runtime was made without the system AudioSystem");
    EXPECT_DEATH(runtime.AddSystem<RoutineOnly>(), "the system RoutineOnly was added to this runtime twice");
}

}  // namespace

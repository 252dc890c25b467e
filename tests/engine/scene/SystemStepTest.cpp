// The runtime's systems in the frame's steps: in the order they were added, each in the steps it has; and
// asking for a system the runtime was not made with stops the program with its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RuntimeFactory.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/StorySystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UiSystem.hpp"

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

TEST(SystemSteps, AMadeRuntimeHasEverySystemBeforeAnySceneAsksForOne) {
    engine::TypeRegistry types;
    std::string error;
    auto runtime = engine::MakeRuntime(types, {}, error);
    ASSERT_TRUE(runtime) << error;
    EXPECT_TRUE(runtime->findSystem<engine::PhysicsSystem>());
    EXPECT_TRUE(runtime->findSystem<engine::RoutineSystem>());
    EXPECT_TRUE(runtime->findSystem<engine::StorySystem>());
    EXPECT_TRUE(runtime->findSystem<engine::TweenSystem>());
    EXPECT_TRUE(runtime->findSystem<engine::UiSystem>());
    EXPECT_TRUE(runtime->findSystem<engine::AnimatorSystem>());
    EXPECT_TRUE(runtime->findSystem<engine::RenderWorld>());
    EXPECT_TRUE(runtime->findSystem<engine::AudioSystem>());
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

// What MakeRuntime hands out: a runtime with every system before any scene asks for one, and the
// class-wide values of the registered types back at their starting values, as in a new game.
#include <gtest/gtest.h>

#include <string>

#include "engine/RuntimeFactory.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/app/WallClock.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/story/StorySystem.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UiSystem.hpp"

namespace {

struct Shared : engine::Component {
    static inline bool busy = false;
    static inline bool night = true;
    static inline float carried = 0.0f;
    static inline int instances = 0;
    static void Register(engine::TypeRegistry& r) {
        r.Add<Shared>("Shared").Static("busy", &busy).Static("night", &night, true).Static("carried", &carried);
        r.OnEveryNewRuntime([] { instances = 0; });
    }
};

TEST(MakeRuntime, ARuntimeHasEverySystemBeforeAnySceneAsksForOne) {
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
    EXPECT_FALSE(engine::WallClock::Of(*runtime).isSet());
    EXPECT_FALSE(engine::SettingsStore::Of(*runtime).persistent());
}

TEST(MakeRuntime, ClassWideValuesStartOverWithEveryRuntime) {
    engine::TypeRegistry types;
    Shared::Register(types);
    std::string error;
    {
        auto first = engine::MakeRuntime(types, {}, error);
        ASSERT_TRUE(first) << error;
        // A test, or a game, that ends halfway through a move leaves them so.
        Shared::busy = true;
        Shared::night = false;
        Shared::carried = 42.5f;
        Shared::instances = 3;
    }
    auto second = engine::MakeRuntime(types, {}, error);
    ASSERT_TRUE(second) << error;
    EXPECT_FALSE(Shared::busy);
    EXPECT_TRUE(Shared::night);
    EXPECT_EQ(Shared::carried, 0.0f);
    EXPECT_EQ(Shared::instances, 0);
}

}  // namespace

// Timed routines as the fishing spawner, the message viewers and the refill loop use them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/tween/TransformTweens.hpp"
#include "tests/engine/tween/ScriptedEntity.hpp"

namespace {

using engine::test::ScriptedScene;
constexpr double kStep = engine::test::kFrameStep;

class Owner : public engine::Component {
public:
    std::vector<std::pair<std::string, double>> events;

    void Note(const std::string& what) { events.emplace_back(what, runtime().time().time); }
    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& e : events) n += e.first == what;
        return n;
    }
    double At(const std::string& what, int nth = 0) const {
        for (const auto& e : events)
            if (e.first == what && nth-- == 0) return e.second;
        return -1;
    }

    engine::Routine WaitThen(float seconds, std::string name) {
        Note(name + " begins");
        co_await engine::WaitSeconds{seconds};
        Note(name + " ends");
    }
    engine::Routine Spawner(float every) {
        while (true) {
            co_await engine::WaitSeconds{every};
            Note("spawn");
        }
    }
    engine::Routine Awaits(engine::RoutineObject other) {
        co_await other;
        Note("after other");
    }
    engine::Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await engine::NextFrame{};
            Note("frame");
        }
    }
    engine::Routine WalkAfter(float seconds) {
        co_await engine::WaitSeconds{seconds};
        engine::TweenPosition(transform(), {1, 0, 0}, 0.5f).OnComplete([this] { Note("arrived"); });
    }
    engine::Routine Until(const bool* flag) {
        co_await engine::WaitUntil{[flag] { return *flag; }};
        Note("condition");
        co_await engine::WaitSeconds{0};
        Note("zero wait");
    }
};

struct RoutineScene : ScriptedScene {
    RoutineScene() : RoutineScene(R"({"entities": [{"name": "A"}, {"name": "B"}]})") {}
    explicit RoutineScene(std::string sceneJson) : ScriptedScene(std::move(sceneJson)), owner(&a->AddComponent<Owner>()) {}
    Owner* owner;
};

TEST(Routine, StartRunsToTheFirstWaitAndAWaitOfSecondsResumesInTheFrameAtItsTime) {
    RoutineScene s;
    double started = s.InUpdate([&] {
        engine::StartRoutine(*s.owner, s.owner->WaitThen(3, "wait"));
        EXPECT_EQ(s.owner->Count("wait begins"), 1);  // inside the start call
    });
    s.h.RunUntil(started + 3 - kStep);
    EXPECT_EQ(s.owner->Count("wait ends"), 0);
    s.h.Frame();
    EXPECT_NEAR(s.owner->At("wait ends"), started + 3, 1e-9);
}

TEST(Routine, ATweenStartedByARoutineTakesItsFirstStepInThatFrame) {
    RoutineScene s;
    double t0 = s.InUpdate([&] { engine::StartRoutine(*s.owner, s.owner->WalkAfter(1)); });
    s.h.Seconds(2);
    EXPECT_NEAR(s.owner->At("arrived"), t0 + 1.5, 1e-9);
}

TEST(Routine, StopKeepsItAtItsWaitAndStartResumesAtOnceAfterIt) {
    RoutineScene s;
    engine::RoutineObject spawn(*s.owner, s.owner->Spawner(1));
    EXPECT_TRUE(spawn.IsAlive());
    EXPECT_FALSE(spawn.IsRunning());  // made, not started
    double t0 = s.InUpdate([&] { spawn.Start(); });
    s.h.RunUntil(t0 + 2.5);
    EXPECT_EQ(s.owner->Count("spawn"), 2);
    spawn.Stop();
    s.h.RunUntil(t0 + 5);
    EXPECT_EQ(s.owner->Count("spawn"), 2);
    double t1 = s.InUpdate([&] {
        EXPECT_TRUE(spawn.Start());
        EXPECT_EQ(s.owner->Count("spawn"), 3);  // the first fish of a later trip comes at once
        EXPECT_FALSE(spawn.Start());            // already running: nothing
    });
    s.h.RunUntil(t1 + 1);
    EXPECT_EQ(s.owner->Count("spawn"), 4);
    EXPECT_NEAR(s.owner->At("spawn", 3), t1 + 1, 1e-9);
}

TEST(Routine, AwaitingAnotherRoutine) {
    RoutineScene s;
    // Resumes right after the other ends, in the same step.
    s.InUpdate([&] {
        engine::RoutineObject other = engine::StartRoutine(*s.owner, s.owner->WaitThen(1, "other"));
        engine::StartRoutine(*s.owner, s.owner->Awaits(other));
    });
    s.h.Seconds(1);
    ASSERT_EQ(s.owner->Count("after other"), 1);
    EXPECT_EQ(s.owner->At("after other"), s.owner->At("other ends"));

    // Goes on at once when the other has already ended.
    s.owner->events.clear();
    s.InUpdate([&] {
        engine::RoutineObject done = engine::StartRoutine(*s.owner, s.owner->Frames(0));
        EXPECT_FALSE(done.IsAlive());
        engine::StartRoutine(*s.owner, s.owner->Awaits(done));
        EXPECT_EQ(s.owner->Count("after other"), 1);
    });

    // Never resumes once the routine it waits on is stopped, even if that one is started again and ends.
    s.owner->events.clear();
    engine::RoutineObject waited, waiting;
    s.InUpdate([&] {
        waited = engine::StartRoutine(*s.owner, s.owner->WaitThen(1, "waited"));
        waiting = engine::StartRoutine(*s.owner, s.owner->Awaits(waited));
    });
    s.h.Frame(3);
    waited.Stop();
    EXPECT_FALSE(waiting.IsAlive());
    waited.Start();
    s.h.Seconds(2);
    EXPECT_EQ(s.owner->Count("waited ends"), 1);
    EXPECT_EQ(s.owner->Count("after other"), 0);
    // A routine that starts waiting on a stopped one never resumes either.
    s.InUpdate([&] {
        waited = engine::StartRoutine(*s.owner, s.owner->WaitThen(1, "again"));
        waited.Stop();
        waiting = engine::StartRoutine(*s.owner, s.owner->Awaits(waited));
    });
    EXPECT_FALSE(waiting.IsAlive());
    waited.Start();
    s.h.Seconds(2);
    EXPECT_EQ(s.owner->Count("after other"), 0);
}

TEST(Routine, NextFrameAndConditions) {
    RoutineScene s;
    double t0 = s.InUpdate([&] { engine::StartRoutine(*s.owner, s.owner->Frames(3)); });
    s.h.Frame(4);
    ASSERT_EQ(s.owner->Count("frame"), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.owner->At("frame", i), t0 + (i + 1) * kStep, 1e-9);

    bool flag = true;
    s.InUpdate([&] {
        engine::StartRoutine(*s.owner, s.owner->Until(&flag));
        EXPECT_EQ(s.owner->Count("condition"), 1);  // true at once: no wait at all
    });
    s.owner->events.clear();
    flag = false;
    s.InUpdate([&] { engine::StartRoutine(*s.owner, s.owner->Until(&flag)); });
    s.h.Frame(5);
    EXPECT_EQ(s.owner->Count("condition"), 0);
    // Set in an Update, seen in that frame's routine step; a zero wait begun there is the next frame.
    double set = s.InUpdate([&] { flag = true; });
    EXPECT_NEAR(s.owner->At("condition"), set, 1e-9);
    s.h.Frame();
    EXPECT_NEAR(s.owner->At("zero wait"), set + kStep, 1e-9);
}

TEST(Routine, DeactivationStopsTheRoutinesOfItsComponentsAndDestructionFreesThem) {
    RoutineScene s;
    engine::RoutineObject spawn(*s.owner, s.owner->Spawner(1));
    double t0 = s.InUpdate([&] { spawn.Start(); });
    s.h.RunUntil(t0 + 1.5);
    ASSERT_EQ(s.owner->Count("spawn"), 1);
    s.a->SetActive(false);
    EXPECT_FALSE(spawn.IsRunning());
    EXPECT_TRUE(spawn.IsAlive());
    EXPECT_FALSE(spawn.Start());  // not while the entity is inactive
    s.h.Seconds(3);
    EXPECT_EQ(s.owner->Count("spawn"), 1);
    s.a->SetActive(true);
    s.h.Seconds(3);
    EXPECT_EQ(s.owner->Count("spawn"), 1);  // reactivating does not resume by itself
    EXPECT_TRUE(spawn.Start());
    EXPECT_EQ(s.owner->Count("spawn"), 2);

    auto& system = s.h.runtime().system<engine::RoutineSystem>();
    std::size_t before = system.aliveCount();
    s.h.scene().Destroy(*s.a);
    s.h.Frame();
    EXPECT_FALSE(spawn.IsAlive());
    EXPECT_EQ(system.aliveCount(), before - 1);
    s.h.Seconds(3);  // nothing resumes into the freed component (the sanitizer build would say)
}

}  // namespace

namespace {

TEST(Routine, EachEntityStopsOnlyItsOwnRoutinesAlsoWhenANewEntityTakesTheOldOnesPlace) {
    RoutineScene s(R"({"entities": [{"name": "A", "children": [{"name": "Child"}]}, {"name": "B"}]})");
    Owner* child = &s.h.Find("A/Child")->AddComponent<Owner>();
    Owner* other = &s.h.Find("B")->AddComponent<Owner>();
    engine::RoutineObject mine(*s.owner, s.owner->Spawner(1)), childs(*child, child->Spawner(1)),
        others(*other, other->Spawner(1));
    s.InUpdate([&] {
        mine.Start();
        childs.Start();
        others.Start();
    });
    s.a->SetActive(false);  // the child goes inactive with it
    EXPECT_FALSE(mine.IsRunning());
    EXPECT_FALSE(childs.IsRunning());
    EXPECT_TRUE(others.IsRunning());

    // Destroyed entities give their places in the scene's table to new ones; a routine of the new one is
    // its own, and the old ones stay gone.
    s.h.scene().Destroy(*s.a);
    s.h.Frame();
    EXPECT_FALSE(mine.IsAlive());
    EXPECT_FALSE(childs.IsAlive());
    engine::Entity& fresh = s.h.scene().CreateEntity("Fresh");
    Owner* freshOwner = &fresh.AddComponent<Owner>();
    engine::RoutineObject fresh1(*freshOwner, freshOwner->Spawner(1)), fresh2(*freshOwner, freshOwner->Spawner(2));
    EXPECT_TRUE(fresh1.Start());
    EXPECT_TRUE(fresh2.Start());
    engine::StopRoutines(*other);
    EXPECT_FALSE(others.IsRunning());
    EXPECT_TRUE(fresh1.IsRunning());
    fresh.SetActive(false);
    EXPECT_FALSE(fresh1.IsRunning());
    EXPECT_FALSE(fresh2.IsRunning());
    EXPECT_TRUE(fresh1.IsAlive());
    fresh.SetActive(true);
    EXPECT_TRUE(fresh2.Start());
    s.h.Seconds(2.5);
    EXPECT_EQ(freshOwner->Count("spawn"), 2);  // fresh2 resumed at once, then 2 s later
    EXPECT_EQ(other->Count("spawn"), 0);
}

}  // namespace

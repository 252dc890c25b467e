// Routine costs per frame: many routines asleep with none due (should cost next to nothing), and many
// resuming every frame; and deactivating one entity while 10,000 routines are alive on others (goal at
// most 1 us: it should touch only that entity's own routines).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/EngineTypes.hpp"
#include "engine/RuntimeFactory.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/scene/Runtime.hpp"

namespace {

// Times whole frames of a fresh world, with and without thousands of coroutines waiting in it. The
// world runs one frame as it is built; the benchmarks with routines then start them on a single
// component and run another frame before the timed loop, which keeps first-frame work out of the
// figures. The coroutines share that component's wake counter, read after the loop: it proves the
// sleepers slept and gives the busy case its item count.
constexpr double kFrame = 1.0 / 30.0;

class Sleeper : public engine::Component {
public:
    long long wakes = 0;
    engine::Routine Sleep(float seconds) {
        while (true) {
            co_await engine::WaitSeconds{seconds};
            ++wakes;
        }
    }
    engine::Routine EveryFrame() {
        while (true) {
            co_await engine::NextFrame{};
            ++wakes;
        }
    }
};

struct World {
    World() {
        engine::RegisterEngineTypes(types);
        std::string unused;  // an empty config cannot fail
        runtime = engine::MakeRuntime(types, {}, unused);
        owner = &runtime->scene().CreateEntity("Owner").AddComponent<Sleeper>();
        runtime->RunFrame(kFrame);
    }
    engine::TypeRegistry types;
    std::unique_ptr<engine::Runtime> runtime;
    Sleeper* owner = nullptr;
};

void RoutinesSleeping(benchmark::State& state) {
    World w;
    // With 10,000 routines the waits run from 1,000,000 to 1,009,999 seconds, whole numbers a
    // float holds exactly; at 30 frames a second the shortest is 30 million frames away.
    for (long long i = 0; i < state.range(0); ++i)
        engine::StartRoutine(*w.owner, w.owner->Sleep(1e6f + static_cast<float>(i)));
    w.runtime->RunFrame(kFrame);
    for (auto _ : state) w.runtime->RunFrame(kFrame);
    if (w.owner->wakes != 0) state.SkipWithError("a sleeping routine woke");
}
BENCHMARK(RoutinesSleeping)->Arg(10000)->Unit(benchmark::kMicrosecond);

void RoutinesEveryFrame(benchmark::State& state) {
    World w;
    for (long long i = 0; i < state.range(0); ++i) engine::StartRoutine(*w.owner, w.owner->EveryFrame());
    w.runtime->RunFrame(kFrame);
    for (auto _ : state) w.runtime->RunFrame(kFrame);
    state.SetItemsProcessed(w.owner->wakes);
}
BENCHMARK(RoutinesEveryFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,000 entities with 10 sleeping routines each; each iteration deactivates one more entity that runs one
// routine of its own (timed), then wakes it and starts the routine again (not timed).
void DeactivateAmongRoutines(benchmark::State& state) {
    World w;
    for (int e = 0; e < 1000; ++e) {
        auto& sleeper = w.runtime->scene().CreateEntity(fmt::format("E{}", e)).AddComponent<Sleeper>();
        for (int r = 0; r < 10; ++r) engine::StartRoutine(sleeper, sleeper.Sleep(1e6f + static_cast<float>(r)));
    }
    engine::Entity& target = w.owner->entity();
    engine::RoutineObject own = engine::StartRoutine(*w.owner, w.owner->Sleep(1e6f));
    auto& routines = w.runtime->system<engine::RoutineSystem>();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        target.SetActive(false);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (own.IsRunning()) return state.SkipWithError("the entity's routine kept running");
        target.SetActive(true);
        own.Start();
    }
    state.counters["routines_alive"] = static_cast<double>(routines.aliveCount());
    state.counters["goal_us"] = 1;
}
BENCHMARK(DeactivateAmongRoutines)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame itself with no routines, to read the two above against.
void EmptyFrame(benchmark::State& state) {
    World w;
    for (auto _ : state) w.runtime->RunFrame(kFrame);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

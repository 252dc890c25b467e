// Routine costs per frame: many routines asleep with none due (should cost next to nothing), and many
// resuming every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/EngineTypes.hpp"
#include "engine/RuntimeFactory.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/scene/Runtime.hpp"

namespace {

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

// The frame itself with no routines, to read the two above against.
void EmptyFrame(benchmark::State& state) {
    World w;
    for (auto _ : state) w.runtime->RunFrame(kFrame);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

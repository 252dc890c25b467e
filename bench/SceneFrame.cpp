// The cost of one frame of a scene with 1,000 entities of 3 components each: the runtime's own overhead
// per component update (goal: at most 10 ns).
#include <benchmark/benchmark.h>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += runtime().time().deltaTime; }
};
struct Drifter : engine::Component {
    float x = 0;
    void Update() override { x += 0.5f * runtime().time().deltaTime; }
    void FixedUpdate() override { x *= 0.999f; }
};
struct Idle : engine::Component {};

void SceneFrame(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::Runtime runtime(types);
    const int entities = static_cast<int>(state.range(0));
    for (int i = 0; i < entities; ++i) {
        engine::Entity& e = runtime.scene().CreateEntity("E" + std::to_string(i));
        e.AddComponent<Spinner>();
        e.AddComponent<Drifter>();
        e.AddComponent<Idle>();
    }
    runtime.RunFrame(1.0 / 30.0);  // starts
    for (auto _ : state) runtime.RunFrame(1.0 / 30.0);
    const double components = entities * 3.0;
    state.counters["ns_per_component_update"] =
        benchmark::Counter(components * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["goal_ns"] = 10;
}

}  // namespace

BENCHMARK(SceneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

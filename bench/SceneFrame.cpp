// The cost of one frame of a scene with 1,000 entities of 3 components each: the runtime's own overhead
// per component update (goal: at most 10 ns).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/RuntimeFactory.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace {

// Components that keep the clock at hand, as game components that read it every frame would.
struct Spinner : engine::Component {
    const engine::Time* time = nullptr;
    float angle = 0;
    void Start() override { time = &runtime().time(); }
    void Update() override { angle += time->deltaTime; }
};
struct Drifter : engine::Component {
    const engine::Time* time = nullptr;
    float x = 0;
    void Start() override { time = &runtime().time(); }
    void Update() override { x += 0.5f * time->deltaTime; }
    void FixedUpdate() override { x *= 0.999f; }
};
struct Idle : engine::Component {};

void SceneFrame(benchmark::State& state) {
    engine::TypeRegistry types;
    std::string unused;  // an empty config cannot fail
    std::unique_ptr<engine::Runtime> made = engine::MakeRuntime(types, {}, unused);
    engine::Runtime& runtime = *made;
    const int entities = static_cast<int>(state.range(0));
    for (int i = 0; i < entities; ++i) {
        engine::Entity& e = runtime.scene().CreateEntity(fmt::format("E{}", i));
        e.AddComponent<Spinner>();
        e.AddComponent<Drifter>();
        e.AddComponent<Idle>();
    }
    runtime.RunFrame(1.0 / 30.0);  // starts
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) runtime.RunFrame(1.0 / 30.0);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double components = entities * 3.0;
    state.counters["ns_per_component_update"] = ns / (components * static_cast<double>(state.iterations()));
    state.counters["goal_ns"] = 10;
}

}  // namespace

BENCHMARK(SceneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

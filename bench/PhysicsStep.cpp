// The cost of one physics fixed step in a scene like the campfire's: 12 box colliders standing still,
// 2 of them triggers, no rigid bodies. `ns_per_step` is the wall time of the benchmark's loop over its
// steps, divided by their number (goal: at most 100 ns, well under a frame's share).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/RuntimeFactory.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace {

void PhysicsStep(benchmark::State& state) {
    engine::TypeRegistry types;
    engine::RegisterPhysicsTypes(types);
    std::string unused;  // an empty config cannot fail
    std::unique_ptr<engine::Runtime> made = engine::MakeRuntime(types, {}, unused);
    engine::Runtime& runtime = *made;
    const int colliders = static_cast<int>(state.range(0));
    for (int i = 0; i < colliders; ++i) {
        engine::Entity& e = runtime.scene().CreateEntity(fmt::format("C{}", i));
        // Spread along x, a little apart, as the props around the fire are; the last two are triggers.
        e.transform().SetPosition({static_cast<float>(i) * 0.8f - 4.0f, (i % 3) * 0.3f, 0});
        auto& box = e.AddComponent<engine::BoxCollider>();
        box.size = {0.6f, 0.8f, 0.4f};
        box.isTrigger = i >= colliders - 2;
    }
    auto& physics = runtime.system<engine::PhysicsSystem>();
    physics.FixedStep();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) physics.FixedStep();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_step"] = ns / static_cast<double>(state.iterations());
    state.counters["goal_ns"] = 100;
}

}  // namespace

BENCHMARK(PhysicsStep)->Arg(12)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();

// Tween costs: a frame with 64,000 float tweens running, and starting a tween (time and heap allocations
// once the pools are warm, counted by the global allocation hook below).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/EngineTypes.hpp"
#include "engine/RuntimeFactory.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenSystem.hpp"

namespace {
// Times frames that advance many tweens, and batches of tween starts, in a small world with one
// owning entity. The replaced global operator new counts calls only while a flag is up; the start
// benchmark raises it just around its batch, so clearing up between batches is neither timed nor
// counted. Each tween reads and writes one float of a vector through a captured pointer, so the
// vectors are sized once and must keep their storage while tweens run.
std::atomic<long long> gAllocations{0};
std::atomic<bool> gCounting{false};
}  // namespace

// malloc and free stand behind every form of new and delete here, so the pairs match.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through
    // these atomics.
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for exhaustion and throw, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr double kFrame = 1.0 / 30.0;

struct World {
    World() {
        engine::RegisterEngineTypes(types);
        std::string unused;  // an empty config cannot fail
        runtime = engine::MakeRuntime(types, {}, unused);
        owner = &runtime->scene().CreateEntity("Tweened");
        runtime->RunFrame(kFrame);
    }
    engine::Tween Start(float* value, float duration) {
        return engine::TweenFloat(*owner, value, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                                  duration);
    }
    engine::TypeRegistry types;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Entity* owner = nullptr;
};

void TweenUpdate(benchmark::State& state) {
    World w;
    auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count);
    // Long enough never to finish while measured.
    for (float& v : values) w.Start(&v, 1e6f).SetEase(engine::Ease::InOutQuad);
    w.runtime->RunFrame(kFrame);
    for (auto _ : state) {
        w.runtime->RunFrame(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = static_cast<double>(count);
}
BENCHMARK(TweenUpdate)->Arg(64000)->Unit(benchmark::kMicrosecond);

void TweenStart(benchmark::State& state) {
    World w;
    auto batch = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(batch);
    std::vector<engine::Tween> handles(batch);
    auto round = [&] {
        // Overwrites the previous handles, so clear must run between rounds or the earlier tweens
        // could no longer be killed through them.
        for (std::size_t i = 0; i < batch; ++i) handles[i] = w.Start(&values[i], 1.0f);
    };
    auto clear = [&] {
        // The test comes before the decrement, so the unsigned index reaches 0 without wrapping: a
        // batch of 3 kills 2, 1, 0.
        for (std::size_t i = batch; i-- > 0;) handles[i].Kill();
        w.runtime->RunFrame(kFrame);
    };
    round();  // warm-up: pools, slots and lists reach their size
    clear();
    long long allocations = 0;
    for (auto _ : state) {
        gAllocations = 0;
        gCounting = true;
        round();
        gCounting = false;
        allocations += gAllocations;
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<long long>(state.iterations() * batch));
    // An average over every start measured: with batches of 1,024, 2,048 allocations in 10
    // iterations would give 2,048 / 10,240 = 0.2.
    state.counters["allocs_per_start"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * static_cast<long long>(batch));
}
BENCHMARK(TweenStart)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Headless runs of the campfire scene (content/scenes/campfire.json as it is when measured) at the fixed
// step with a scripted 10-minute session of random taps, keys, axes and pauses from a seed:
//   - CampfireFastForward: game seconds simulated per wall second (goal at least 3,000), and the
//     simulation cost of each frame, median and 99th percentile (goal p99 at most 0.1 ms);
//   - CampfireStartup: from a new runtime to the end of the first frame (scene read, checked, built,
//     creation and start steps); no goal is set for it yet.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/Percentiles.hpp"
#include "engine/EngineTypes.hpp"
#include "engine/app/Log.hpp"
#include "engine/scene/InputScript.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/GameTypes.hpp"
#include "tests/robustness/support/Session.hpp"

namespace {

constexpr double kStep = 1.0 / 30.0;

const engine::TypeRegistry& Types() {
    static const engine::TypeRegistry* types = [] {
        auto* registry = new engine::TypeRegistry();
        game::RegisterAllTypes(*registry);
        return registry;
    }();
    return *types;
}

std::unique_ptr<engine::Runtime> LoadCampfire(std::string& why) {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    config.now = "2026-12-23T20:00:00+09:00";
    auto runtime = std::make_unique<engine::Runtime>(Types(), config);
    if (!engine::InstallEngineServices(*runtime, &why)) return nullptr;
    std::vector<engine::LoadError> errors;
    if (!runtime->LoadScene("campfire", errors)) {
        why = engine::FormatErrors(errors);
        return nullptr;
    }
    return runtime;
}

void CampfireFastForward(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    engine::InputScriptError scriptError;
    if (!engine::ParseInputScript(robust::RandomSession(1), events, scriptError))
        return state.SkipWithError(scriptError.message.c_str());
    const int frames = static_cast<int>(600 / kStep);
    benchfig::Samples frameCost;
    double wall = 0;
    std::size_t entities = 0;
    for (auto _ : state) {
        std::string why;
        auto runtime = LoadCampfire(why);
        if (!runtime) return state.SkipWithError(why.c_str());
        engine::InputScriptPlayer player(events);
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            player.FeedFrame(*runtime, runtime->UpcomingFrameTime(kStep));
            runtime->RunFrame(kStep);
            frameCost.Add(std::chrono::steady_clock::now() - t0);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        entities = runtime->scene().entityCount();
    }
    state.counters["game_s_per_wall_s"] = static_cast<double>(state.iterations()) * frames * kStep / wall;
    state.counters["goal_game_s_per_wall_s"] = 3000;
    frameCost.Report(state, "frame_", 0.1);
    state.counters["entities"] = static_cast<double>(entities);
}

void CampfireStartup(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    benchfig::Samples startup;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string why;
        auto runtime = LoadCampfire(why);
        if (!runtime) return state.SkipWithError(why.c_str());
        runtime->RunFrame(kStep);
        auto t1 = std::chrono::steady_clock::now();
        startup.Add(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        runtime.reset();
        state.ResumeTiming();
    }
    startup.Report(state);
}

}  // namespace

BENCHMARK(CampfireFastForward)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CampfireStartup)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

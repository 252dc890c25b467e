// Headless runs of the campfire scene (content/scenes/campfire.json as it is when measured) at the fixed
// step with a scripted 10-minute session (rounds of harvests, treats, menus, fishing trips, the pot and
// trips to the background, over random taps, keys and axes from a seed):
//   - CampfireFrame: the simulation cost of each frame, median and 99th percentile (goal p99 at most
//     0.1 ms), and the game seconds simulated per wall second with each frame timed;
//   - CampfireFastForward: game seconds simulated per wall second, untimed frames (goal at least 3,000);
//   - CampfireStartup: from a new runtime to the end of the first frame (scene read, checked, built,
//     creation and start steps); no goal is set for it yet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/Percentiles.hpp"
#include "engine/RuntimeFactory.hpp"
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
    auto runtime = engine::MakeRuntime(Types(),
                                       {.contentDir = EMBERISLE_CONTENT_DIR,
                                        .generatedDir = EMBERISLE_GENERATED_DIR,
                                        .now = "2026-12-23T20:00:00+09:00"},
                                       why);
    if (!runtime) return nullptr;
    std::vector<engine::LoadError> errors;
    if (!runtime->LoadScene("campfire", errors)) {
        why = engine::FormatErrors(errors);
        return nullptr;
    }
    return runtime;
}

// The session's frames, each fed its input and run; `timed` samples every frame's cost.
struct SessionRun {
    double wall = 0;
    std::size_t entities = 0, entitiesAtMost = 0;
    std::string why;
};

SessionRun PlaySession(const std::vector<engine::InputEvent>& events, int frames, benchfig::Samples* timed) {
    SessionRun run;
    auto runtime = LoadCampfire(run.why);
    if (!runtime) return run;
    engine::InputScriptPlayer player(events);
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        auto t0 = timed ? std::chrono::steady_clock::now() : start;
        player.FeedFrame(*runtime, runtime->UpcomingFrameTime(kStep));
        runtime->RunFrame(kStep);
        if (timed) timed->Add(std::chrono::steady_clock::now() - t0);
        if (f % 300 == 0) run.entitiesAtMost = std::max(run.entitiesAtMost, runtime->scene().entityCount());
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.entities = runtime->scene().entityCount();
    return run;
}

bool SessionEvents(std::vector<engine::InputEvent>& events, benchmark::State& state) {
    engine::InputScriptError scriptError;
    if (engine::ParseInputScript(robust::CampfireSession(1), events, scriptError)) return true;
    state.SkipWithError(scriptError.message.c_str());
    return false;
}

constexpr int kSessionFrames = static_cast<int>(600 / kStep);

void CampfireFrame(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    if (!SessionEvents(events, state)) return;
    benchfig::Samples frameCost;
    double wall = 0;
    SessionRun run;
    for (auto _ : state) {
        run = PlaySession(events, kSessionFrames, &frameCost);
        if (!run.why.empty()) return state.SkipWithError(run.why.c_str());
        wall += run.wall;
    }
    frameCost.Report(state, "frame_", 0.1);
    state.counters["game_s_per_wall_s"] = static_cast<double>(state.iterations()) * kSessionFrames * kStep / wall;
    state.counters["entities"] = static_cast<double>(run.entities);
    state.counters["entities_at_most"] = static_cast<double>(run.entitiesAtMost);
}

void CampfireFastForward(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    if (!SessionEvents(events, state)) return;
    double wall = 0;
    for (auto _ : state) {
        SessionRun run = PlaySession(events, kSessionFrames, nullptr);
        if (!run.why.empty()) return state.SkipWithError(run.why.c_str());
        wall += run.wall;
    }
    state.counters["game_s_per_wall_s"] = static_cast<double>(state.iterations()) * kSessionFrames * kStep / wall;
    state.counters["goal_game_s_per_wall_s"] = 3000;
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

BENCHMARK(CampfireFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CampfireFastForward)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CampfireStartup)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

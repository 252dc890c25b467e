// Headless runs of the campfire scene (content/scenes/campfire.json as it is when measured) at the fixed
// step with a scripted 10-minute session (rounds of harvests, treats, menus, fishing trips, the pot and
// trips to the background, over random taps, keys and axes from a seed):
//   - CampfireFrame: the simulation cost of each frame, median and 99th percentile (goal p99 at most
//     0.1 ms), and the game seconds simulated per wall second with each frame timed; no data folder, so
//     every save ends in memory;
//   - CampfireFrameSaved: the same session saving into a real settings store on disk (a fresh data folder)
//     as a player's game does: frame p50 and p99 (goal p99 at most 0.05 ms), and the frames that deliver a
//     focus loss, when the whole save set is written (goal at most 0.5 ms, the slowest of them);
//   - CampfireFastForward: game seconds simulated per wall second, untimed frames (goal at least 3,000);
//   - CampfireStartup: from a new runtime to the end of the first frame (scene read, checked, built,
//     creation and start steps); no goal is set for it yet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench/DataFolder.hpp"
#include "bench/GameRuntime.hpp"
#include "bench/Percentiles.hpp"
#include "engine/app/Log.hpp"
#include "engine/scene/InputScript.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/robustness/support/Session.hpp"

namespace {

using benchfig::kFrameStep;

// The session's frames, each fed its input and run; `timed` samples every frame's cost, `focusLost` that
// of the frames that deliver a focus loss.
struct SessionRun {
    double wall = 0;
    std::size_t entities = 0, entitiesAtMost = 0;
    std::string why;
};

struct Timing {
    benchfig::Samples* frames = nullptr;
    benchfig::Samples* focusLost = nullptr;
};

// Times at which the script takes the game's focus away, in order.
std::vector<double> FocusLossTimes(const std::vector<engine::InputEvent>& events) {
    std::vector<double> times;
    for (const engine::InputEvent& e : events)
        if (e.action == engine::InputEvent::Action::FocusLost) times.push_back(e.time);
    std::sort(times.begin(), times.end());
    return times;
}

SessionRun PlaySession(const std::vector<engine::InputEvent>& events, int frames, Timing timing,
                       const std::string& dataDir = {}) {
    SessionRun run;
    auto runtime = benchfig::LoadGameScene("campfire", run.why, dataDir);
    if (!runtime) return run;
    const std::vector<double> losses = FocusLossTimes(events);
    std::size_t nextLoss = 0;
    engine::InputScriptPlayer player(events);
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        double frameTime = runtime->UpcomingFrameTime(kFrameStep);
        bool losesFocus = false;
        while (nextLoss < losses.size() && losses[nextLoss] <= frameTime + engine::Time::kEpsilon) {
            losesFocus = true;
            ++nextLoss;
        }
        auto t0 = timing.frames ? std::chrono::steady_clock::now() : start;
        player.FeedFrame(*runtime, frameTime);
        runtime->RunFrame(kFrameStep);
        if (timing.frames) {
            auto cost = std::chrono::steady_clock::now() - t0;
            timing.frames->Add(cost);
            if (losesFocus && timing.focusLost) timing.focusLost->Add(cost);
        }
        if (f % 300 == 0) run.entitiesAtMost = std::max(run.entitiesAtMost, runtime->scene().entityCount());
    }
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.entities = runtime->scene().entityCount();
    if (!dataDir.empty() && !engine::SettingsStore::Of(*runtime).WaitForWrites()) run.why = "a save failed";
    return run;
}

bool SessionEvents(std::vector<engine::InputEvent>& events, benchmark::State& state) {
    engine::InputScriptError scriptError;
    if (engine::ParseInputScript(robust::CampfireSession(1), events, scriptError)) return true;
    state.SkipWithError(scriptError.message.c_str());
    return false;
}

constexpr int kSessionFrames = static_cast<int>(600 / kFrameStep);

void CampfireFrame(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    if (!SessionEvents(events, state)) return;
    benchfig::Samples frameCost;
    double wall = 0;
    SessionRun run;
    for (auto _ : state) {
        run = PlaySession(events, kSessionFrames, {&frameCost});
        if (!run.why.empty()) return state.SkipWithError(run.why.c_str());
        wall += run.wall;
    }
    frameCost.Report(state, "frame_", 0.1);
    state.counters["game_s_per_wall_s"] = static_cast<double>(state.iterations()) * kSessionFrames * kFrameStep / wall;
    state.counters["entities"] = static_cast<double>(run.entities);
    state.counters["entities_at_most"] = static_cast<double>(run.entitiesAtMost);
}

void CampfireFrameSaved(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    if (!SessionEvents(events, state)) return;
    benchfig::Samples frameCost, focusLost;
    for (auto _ : state) {
        benchfig::DataFolder dir;
        if (dir.path().empty()) return state.SkipWithError("cannot make a data folder");
        SessionRun run = PlaySession(events, kSessionFrames, {&frameCost, &focusLost}, dir.path());
        if (!run.why.empty()) return state.SkipWithError(run.why.c_str());
    }
    frameCost.Report(state, "frame_", 0.05);
    state.counters["focus_lost_frames"] = static_cast<double>(focusLost.size());
    state.counters["focus_lost_p50_ms"] = focusLost.Percentile(50);
    state.counters["focus_lost_max_ms"] = focusLost.Percentile(100);
    state.counters["goal_focus_lost_max_ms"] = 0.5;
}

void CampfireFastForward(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    if (!SessionEvents(events, state)) return;
    double wall = 0;
    for (auto _ : state) {
        SessionRun run = PlaySession(events, kSessionFrames, {});
        if (!run.why.empty()) return state.SkipWithError(run.why.c_str());
        wall += run.wall;
    }
    state.counters["game_s_per_wall_s"] = static_cast<double>(state.iterations()) * kSessionFrames * kFrameStep / wall;
    state.counters["goal_game_s_per_wall_s"] = 3000;
}

void CampfireStartup(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    benchfig::Samples startup;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        std::string why;
        auto runtime = benchfig::LoadGameScene("campfire", why);
        if (!runtime) return state.SkipWithError(why.c_str());
        runtime->RunFrame(kFrameStep);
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
BENCHMARK(CampfireFrameSaved)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CampfireFastForward)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CampfireStartup)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

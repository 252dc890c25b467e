// The frames in which a finger comes down on the campfire, which were the slowest hundredth of a
// session: the session a player has by the fire (taps on the plants, the props, the menus and their
// buttons, over random taps anywhere), every frame run at the fixed step, and the cost of each frame in
// which the primary pointer went down taken apart. Counters: those frames' median and 99th percentile
// (goal p99 at most 0.1 ms), and the UI raycasts each tap ran (one is all a tap needs: the tap dispatch
// and the event system share it).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchScene.hpp"
#include "bench/Percentiles.hpp"
#include "engine/app/Log.hpp"
#include "engine/scene/InputScript.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/robustness/support/Session.hpp"

namespace {

constexpr double kStep = 1.0 / 30.0;
constexpr double kSeconds = 600;

void TapFrame(benchmark::State& state) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    engine::InputScriptError scriptError;
    if (!engine::ParseInputScript(robust::CampfireSession(1, kSeconds), events, scriptError))
        return state.SkipWithError(scriptError.message.c_str());
    benchfig::Samples tapFrames;
    double taps = 0, raycasts = 0;
    for (auto _ : state) {
        std::string why;
        auto runtime = benchfig::LoadGameScene("campfire", why);
        if (!runtime) return state.SkipWithError(why.c_str());
        engine::InputScriptPlayer player(events);
        const engine::UiSystem& ui = runtime->system<engine::UiSystem>();
        for (int f = 0; f < static_cast<int>(kSeconds / kStep); ++f) {
            player.FeedFrame(*runtime, runtime->UpcomingFrameTime(kStep));
            std::uint64_t raycastsBefore = ui.raycastsRun();
            auto t0 = std::chrono::steady_clock::now();
            runtime->RunFrame(kStep);
            auto t1 = std::chrono::steady_clock::now();
            if (!runtime->input().PointerWentDown()) continue;
            tapFrames.Add(t1 - t0);
            taps += 1;
            raycasts += static_cast<double>(ui.raycastsRun() - raycastsBefore);
        }
    }
    tapFrames.Report(state, "tap_frame_", 0.1);
    state.counters["taps"] = taps / static_cast<double>(state.iterations());
    state.counters["ui_raycasts_per_tap"] = taps > 0 ? raycasts / taps : 0;
    state.counters["goal_ui_raycasts_per_tap"] = 1;
}

}  // namespace

BENCHMARK(TapFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

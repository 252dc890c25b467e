// The cost of the draw list a frame hands to the renderer: engine::BuildRenderList and the front end's
// translation of it (frontend::SceneDraw::Build), timed after every frame of 80 s of each island
// scene played at the fixed step, the campfire with the session a player has by the fire and the
// exploration scenes with random taps, keys and axes. Counters: the mean per frame and the 99th
// percentile in microseconds, goal at most 50 us a frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchScene.hpp"
#include "bench/Percentiles.hpp"
#include "engine/app/Log.hpp"
#include "engine/scene/InputScript.hpp"
#include "frontend/SceneDraw.hpp"
#include "tests/robustness/support/Session.hpp"

namespace {

constexpr double kStep = 1.0 / 30.0;
constexpr double kSeconds = 80;  // the campfire's first round of play whole
constexpr int kFrames = static_cast<int>(kSeconds / kStep);

std::string SessionFor(const std::string& scene) {
    return scene == "campfire" ? robust::CampfireSession(1, kSeconds) : robust::RandomSession(1, {.seconds = kSeconds});
}

void DrawListBuild(benchmark::State& state, const char* scene) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    std::vector<engine::InputEvent> events;
    engine::InputScriptError scriptError;
    if (!engine::ParseInputScript(SessionFor(scene), events, scriptError)) return state.SkipWithError(scriptError.message.c_str());
    benchfig::Samples cost;
    double total = 0;
    std::size_t quads = 0;
    for (auto _ : state) {
        std::string why;
        auto runtime = benchfig::LoadGameScene(scene, why);
        if (!runtime) return state.SkipWithError(why.c_str());
        engine::InputScriptPlayer player(events);
        frontend::SceneDraw sceneDraw;
        frontend::DrawList list;
        for (int f = 0; f < kFrames; ++f) {
            player.FeedFrame(*runtime, runtime->UpcomingFrameTime(kStep));
            runtime->RunFrame(kStep);
            auto t0 = std::chrono::steady_clock::now();
            sceneDraw.Build(*runtime, list);
            auto t1 = std::chrono::steady_clock::now();
            cost.Add(t1 - t0);
            total += std::chrono::duration<double, std::micro>(t1 - t0).count();
        }
        quads = 0;
        for (const auto& v : list.views) quads += v.quads.size();
        for (const auto& l : list.layers) quads += l.quads.size() + l.texts.size();
    }
    state.counters["draw_list_us"] = total / (static_cast<double>(state.iterations()) * kFrames);
    state.counters["draw_list_p99_us"] = cost.Percentile(99) * 1000;
    state.counters["goal_draw_list_us"] = 50;
    state.counters["drawn_items"] = static_cast<double>(quads);
}

}  // namespace

BENCHMARK_CAPTURE(DrawListBuild, campfire, "campfire")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawListBuild, explore_dance, "explore_dance")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawListBuild, explore_puzzle, "explore_puzzle")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawListBuild, explore_sea, "explore_sea")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawListBuild, explore_walk, "explore_walk")->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Headless runs of each exploration scene at the fixed step, a minute of game time each, once the
// arrival's spoken lines are tapped through ("Submit" a few times): then left alone ("idle"), or walked
// back and forth with the "Horizontal" axis held ("walking", turning every 3 s, a jump now and then). Figures per scene: the mean frame cost and its 99th percentile, and the mean as a
// multiple of the campfire's idle frame measured in the same run (goal: at most 2 times), with how far
// the "Player" walked, so that a run in which nothing moved shows. Each iteration plays the campfire first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/GameRuntime.hpp"
#include "bench/Percentiles.hpp"
#include "engine/app/Log.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/InputScript.hpp"

namespace {

using benchfig::kFrameStep;
constexpr double kSeconds = 60;
constexpr int kFrames = static_cast<int>(kSeconds / kFrameStep);

// "Submit" through the arrival's lines.
std::string ArrivalScript() {
    std::string script;
    for (int i = 1; i <= 12; ++i) script += std::to_string(i * 0.5) + " press Submit\n";
    return script;
}

std::string WalkingScript() {
    std::string script = ArrivalScript();
    for (int t = 0; t < static_cast<int>(kSeconds); t += 3) {
        script += std::to_string(t) + " axis Horizontal " + (t % 6 == 0 ? "1" : "-1") + "\n";
        if (t % 9 == 0) script += std::to_string(t) + ".5 key Space\n";
    }
    return script;
}

struct Played {
    benchfig::Samples frames;
    double meanMs = 0;
    double walked = 0;
    std::string why;
};

void Play(const std::string& scene, const std::string& script, Played& out) {
    std::vector<engine::InputEvent> events;
    engine::InputScriptError error;
    if (!engine::ParseInputScript(script, events, error)) {
        out.why = error.message;
        return;
    }
    auto runtime = benchfig::LoadGameScene(scene, out.why);
    if (!runtime) return;
    engine::InputScriptPlayer player(events);
    runtime->RunFrame(kFrameStep);  // the start steps, which no later frame repeats
    engine::EntityRef walker(runtime->scene().FindWithTag("Player"));
    engine::Vector3 last = walker ? walker->transform().position() : engine::Vector3{};
    double total = 0;
    for (int f = 0; f < kFrames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        player.FeedFrame(*runtime, runtime->UpcomingFrameTime(kFrameStep));
        runtime->RunFrame(kFrameStep);
        auto cost = std::chrono::steady_clock::now() - t0;
        out.frames.Add(cost);
        total += std::chrono::duration<double, std::milli>(cost).count();
        if (walker) {
            engine::Vector3 now = walker->transform().position();
            out.walked += engine::Distance(now, last);
            last = now;
        }
    }
    out.meanMs += total / kFrames;
}

// Each iteration plays the campfire left alone right before the scene, so that the two meet the machine in
// the same state: the campfire's idle frame is what the scenes are held against.
void ExplorationFrame(benchmark::State& state, const std::string& scene, bool walking) {
    engine::LogSinkToken quiet = engine::AddLogSink([](std::string_view) {});
    Played played, campfire;
    for (auto _ : state) {
        Play("campfire", "", campfire);
        Play(scene, walking ? WalkingScript() : ArrivalScript(), played);
        if (!campfire.why.empty()) return state.SkipWithError(campfire.why.c_str());
        if (!played.why.empty()) return state.SkipWithError(played.why.c_str());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frame_mean_ms"] = played.meanMs / runs;
    state.counters["frame_p99_ms"] = played.frames.Percentile(99);
    state.counters["campfire_mean_ms"] = campfire.meanMs / runs;
    state.counters["times_campfire"] = campfire.meanMs > 0 ? played.meanMs / campfire.meanMs : 0;
    state.counters["goal_times_campfire"] = 2;
    state.counters["walked_m"] = played.walked / runs;
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* scene : {"explore_walk", "explore_dance", "explore_puzzle", "explore_sea"})
        for (bool walking : {false, true})
            benchmark::RegisterBenchmark((std::string("ExplorationFrame/") + scene + (walking ? "/walking" : "/idle")).c_str(),
                                         [scene, walking](benchmark::State& s) { ExplorationFrame(s, scene, walking); })
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

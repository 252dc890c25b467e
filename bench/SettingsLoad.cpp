// How long a start takes to read a large settings file: the store opened on a real file of 100,000 keys
// (read, parse, check every entry), as the game does before its first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fmt/format.h>
#include <fstream>

#include "bench/DataFolder.hpp"
#include "bench/Percentiles.hpp"
#include "engine/store/SettingsStore.hpp"

namespace {

constexpr int kKeys = 100000;
constexpr double kGoalSeconds = 0.5;

// Keys like the activity snapshot's (a root's name and an entity's), values of all three types.
engine::SettingEntries LargeStore() {
    engine::SettingEntries entries;
    for (int i = 0; i < kKeys; ++i) {
        std::string key = fmt::format("UI_script{}Item{}", i % 97, i);
        if (i % 3 == 0) entries.emplace(key, i % 2 + 1);
        else if (i % 3 == 1) entries.emplace(key, static_cast<float>(i) / 7.0f);
        else entries.emplace(key, fmt::format("{{\"dateTimeString\":\"-{}\"}}", 8584035949254775808LL - i));
    }
    return entries;
}

void SettingsLoad100kKeys(benchmark::State& state) {
    benchfig::DataFolder dir;
    if (dir.path().empty()) return state.SkipWithError("cannot make a data folder");
    const std::string& folder = dir.path();
    const std::string text = engine::SettingsToText(LargeStore());
    std::ofstream(folder + "/settings.json", std::ios::binary) << text;
    benchfig::Samples loads;
    std::size_t loaded = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine::SettingsStore store(std::make_unique<engine::FileSettingsStorage>(engine::MakePosixFileLayer(), folder,
                                                                                  [] { return std::string("bench"); }));
        auto t1 = std::chrono::steady_clock::now();
        loaded = store.entries().size();
        loads.Add(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (loaded != static_cast<std::size_t>(kKeys)) return state.SkipWithError("the file did not load whole");
    state.counters["keys"] = static_cast<double>(loaded);
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["load_p50_s"] = loads.Percentile(50) / 1000.0;
    state.counters["load_max_s"] = loads.Percentile(100) / 1000.0;
    state.counters["goal_load_max_s"] = kGoalSeconds;
}

}  // namespace

BENCHMARK(SettingsLoad100kKeys)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

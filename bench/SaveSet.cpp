// The save set on going to the background, with real files and syncs: every key written (the counter,
// levels, volumes, day, plants, one activity key per entity of the campfire scene, the switch, the two
// records) and the store flushed. Goals: p99 of the whole at most 20 ms with the syncs, and at most 1 ms
// of it on the main loop. The game's store makes the text, checks it and replaces the file on its writer
// thread, so the main loop keeps the keys and the copy of the values it hands over; the whole runs until
// the writer has the save on disk. The text with its check, the replace alone, and the whole with the
// synchronous path (the browser's) show what each part costs.
//
// The data folder: bench/DataFolder.hpp.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/DataFolder.hpp"
#include "bench/Percentiles.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/robustness/support/SaveSet.hpp"

namespace {

int CountEntities(const engine::Value& list) {
    int n = 0;
    if (!list.IsArray()) return 0;
    for (const engine::Value& entity : list.Items()) {
        ++n;
        if (const engine::Value* children = entity.IsObject() ? entity.Find("children") : nullptr) n += CountEntities(*children);
    }
    return n;
}

// One activity key per entity of the campfire scene as it is today (the snapshot walks them all).
const std::vector<std::string>& CampfireKeys() {
    static const std::vector<std::string> keys = [] {
        std::string text, why;
        engine::Value root;
        engine::JsonError error;
        int count = 120;
        if (engine::ReadTextFile(std::string(EMBERISLE_CONTENT_DIR) + "/scenes/campfire.json", text, why) &&
            engine::ParseJson(text, root, error) && root.IsObject() && root.Has("entities"))
            count = CountEntities(*root.Find("entities"));
        return robust::ActivityKeys(count);
    }();
    return keys;
}

using benchfig::DataFolder;

std::unique_ptr<engine::SettingsStorage> StorageIn(const std::string& folder) {
    return std::make_unique<engine::FileSettingsStorage>(engine::MakePosixFileLayer(), folder, [] { return std::string("bench"); });
}

// The whole save set as the background save runs it, through a store that saves in `mode`: the part up
// to the flush's return (the main loop's), and the whole until the file is replaced and synced.
void SaveSetIn(benchmark::State& state, engine::SaveMode mode) {
    DataFolder dir;
    if (dir.path().empty()) return state.SkipWithError("cannot make a data folder");
    engine::SettingsStore store(StorageIn(dir.path()), mode);
    const auto& keys = CampfireKeys();
    benchfig::Samples whole, mainLoop;
    int generation = 1;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        robust::WriteSaveSet(store, generation++, keys);
        if (!store.Flush()) return state.SkipWithError("the flush failed");
        auto t1 = std::chrono::steady_clock::now();
        if (!store.WaitForWrites()) return state.SkipWithError("the write failed");
        auto t2 = std::chrono::steady_clock::now();
        mainLoop.Add(t1 - t0);
        whole.Add(t2 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    whole.Report(state, "", 20);
    mainLoop.Report(state, "main_loop_", 1);
    state.counters["keys"] = static_cast<double>(store.entries().size());
}

// The game's desktop store: the file replace on the writer thread.
void SaveSetToBackground(benchmark::State& state) { SaveSetIn(state, engine::SaveMode::WriterThread); }
// The replace on the calling thread, as the browser build saves: all of it on the main loop.
void SaveSetSynchronous(benchmark::State& state) { SaveSetIn(state, engine::SaveMode::Synchronous); }

// The main loop's part without a disk: the keys and the copy of the values a flush hands the writer.
void SaveSetMainLoopPart(benchmark::State& state) {
    engine::SettingsStore store;  // in memory: no disk
    const auto& keys = CampfireKeys();
    benchfig::Samples part;
    int generation = 1;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        robust::WriteSaveSet(store, generation++, keys);
        engine::SettingEntries handed = store.entries();
        benchmark::DoNotOptimize(handed);
        auto t1 = std::chrono::steady_clock::now();
        part.Add(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    part.Report(state, "", 1);
}

// The writer's part before the disk: the text and its read-back check (the guard against writing a text
// that would not load). The browser's synchronous save does this on its main loop.
void SaveSetTextAndCheck(benchmark::State& state) {
    engine::SettingEntries entries;
    robust::EntryWriter writer{entries};
    robust::WriteSaveSet(writer, 1, CampfireKeys());
    benchfig::Samples part;
    for (auto _ : state) {
        std::string text, why;
        auto t0 = std::chrono::steady_clock::now();
        bool ok = engine::SettingsToCheckedText(entries, text, why);
        auto t1 = std::chrono::steady_clock::now();
        if (!ok) return state.SkipWithError(why.c_str());
        part.Add(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    part.Report(state);
}

// The file replace alone: write, sync, rename, folder sync.
void SaveSetFileReplace(benchmark::State& state) {
    DataFolder dir;
    if (dir.path().empty()) return state.SkipWithError("cannot make a data folder");
    auto storage = StorageIn(dir.path());
    engine::SettingEntries entries;
    robust::EntryWriter writer{entries};
    robust::WriteSaveSet(writer, 1, CampfireKeys());
    const std::string text = engine::SettingsToText(entries);
    benchfig::Samples replace;
    for (auto _ : state) {
        std::string why;
        auto t0 = std::chrono::steady_clock::now();
        if (!storage->Save(text, why)) return state.SkipWithError(why.c_str());
        auto t1 = std::chrono::steady_clock::now();
        replace.Add(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    replace.Report(state);
    state.counters["bytes"] = static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(SaveSetToBackground)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveSetSynchronous)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveSetMainLoopPart)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveSetTextAndCheck)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveSetFileReplace)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

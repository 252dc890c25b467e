// A save set shaped like the game's (the counter, levels, volumes, day, plants, the activity snapshot,
// the depth-of-field switch and the two offline records), with every value derived from one generation
// number, so that whoever loads a store can tell a complete save of generation N from a mix of two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/SettingsStore.hpp"

namespace robust {

// Activity keys as the snapshot forms them (root name followed by entity name); about the campfire
// scene's count of entities, with Japanese names among them.
inline std::vector<std::string> ActivityKeys(int count = 120) {
    std::vector<std::string> keys;
    const char* roots[] = {"Game", "UI", "MenuArea", "ステータス", "Information"};
    for (int i = 0; i < count; ++i) keys.push_back(std::string(roots[i % 5]) + "Entity" + std::to_string(i) + (i % 7 ? "" : "の子"));
    return keys;
}

// Fills plain entries the way a store's setters would (for the kill test's child, which writes through the
// storage directly).
struct EntryWriter {
    engine::SettingEntries& entries;
    void SetInt(const std::string& key, int v) { entries[key] = v; }
    void SetFloat(const std::string& key, float v) { entries[key] = v; }
    void SetString(const std::string& key, const std::string& v) { entries[key] = v; }
};

// What one generation writes: a value of each type that changes with every generation. `Store` is a
// SettingsStore or an EntryWriter.
template <class Store>
void WriteSaveSet(Store& store, int generation, const std::vector<std::string>& activityKeys) {
    store.SetInt("ScoreKinomi", generation);
    store.SetInt("ScoreFish", generation * 3);
    store.SetFloat("MaxHp", 100.0f + static_cast<float>(generation % 50));
    store.SetFloat("Hp", static_cast<float>(generation) * 0.25f);
    store.SetInt("AddKinomi", 1 + generation % 4);
    store.SetInt("AddFish", 1 + generation % 3);
    store.SetInt("StoryLv", generation % 7);
    store.SetInt("ItemLv", generation % 12);
    for (const char* key : {"volMaster", "volBGM", "volBGMradio", "volSE", "volSEfire"})
        store.SetFloat(key, static_cast<float>(generation % 101) / 100.0f);
    store.SetInt("Day", generation / 2);
    for (const char* key : {"GrowLv1", "GrowLv2", "GrowLv3"}) store.SetInt(key, generation % 3);
    for (std::size_t i = 0; i < activityKeys.size(); ++i)
        store.SetInt(activityKeys[i], (static_cast<std::size_t>(generation) + i) % 2 ? 1 : 2);
    store.SetInt("DofSetting", generation % 2 ? 1 : 2);
    store.SetString("OfflineTimeMnager01SaveKey",
                    "{\"dateTimeString\":\"" + std::to_string(-8584035949254775808LL + generation) + "\"}");
    store.SetString("OnlineManager00", "{\"SaveResources\":" + std::to_string(generation) +
                                            ",\"SecondsToNextResourceTimer\":4.0}");
}

// The entries of generation `generation` exactly as a store holds them after WriteSaveSet.
inline engine::SettingEntries SaveSetEntries(int generation, const std::vector<std::string>& activityKeys) {
    engine::SettingsStore memory;
    if (generation > 0) WriteSaveSet(memory, generation, activityKeys);
    return memory.entries();
}

// The generation that `entries` hold completely (0 for an empty store), or -1 for anything else.
inline int GenerationOf(const engine::SettingEntries& entries, const std::vector<std::string>& activityKeys) {
    if (entries.empty()) return 0;
    auto it = entries.find("ScoreKinomi");
    const int* generation = it == entries.end() ? nullptr : std::get_if<int>(&it->second);
    if (!generation || *generation <= 0) return -1;
    // Only the generation found is a candidate; cheap checks first, the full comparison last.
    if (entries.size() != 18 + activityKeys.size() + 2) return -1;  // 18 values, the snapshot, two records
    return engine::SameSettings(entries, SaveSetEntries(*generation, activityKeys)) ? *generation : -1;
}

}  // namespace robust

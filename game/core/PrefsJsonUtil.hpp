// Keeps a record as JSON text under one key of the settings store. A record type declares its fields for
// the engine's record helper (engine/store/RecordJson.hpp); see OfflineTimeManager::ClassSaveData.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Runtime.hpp"
#include "engine/store/RecordJson.hpp"
#include "engine/store/SettingsStore.hpp"

namespace game {

class PrefsJsonUtil {
public:
    PrefsJsonUtil() = delete;

    static bool ExistData(engine::Runtime& runtime, std::string_view key) {
        return engine::SettingsStore::Of(runtime).HasKey(key);
    }

    // Stores the record's JSON text under `key`; with `isSave`, flushes the store.
    template <class Record>
    static void SetObject(engine::Runtime& runtime, std::string_view key, const Record& obj, bool isSave) {
        auto& store = engine::SettingsStore::Of(runtime);
        store.SetString(key, engine::ToRecordJson(obj));
        if (isSave) store.Flush();
    }

    // The record under `key`, or nothing (with the reason) when the text is not such a record.
    template <class Record>
    static std::optional<Record> GetObject(engine::Runtime& runtime, std::string_view key, std::string& whyNot) {
        Record record;
        if (!engine::FromRecordJson(engine::SettingsStore::Of(runtime).GetString(key, ""), record, whyNot))
            return std::nullopt;
        return record;
    }
};

}  // namespace game

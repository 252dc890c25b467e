// The typed settings store: int, 32-bit float and string values by UTF-8 key. Values live in memory; the
// storage changes only on Flush, which replaces the stored text all at once, so a crash leaves either the
// old or the new store. Reading a key under another type than it holds gives the default.
//
// Start-up: Open loads the storage. A stored text that cannot be read is set aside under a new name
// (never deleted or overwritten), the store starts empty and the log names the file and the reason; if it
// cannot even be set aside, the store runs in memory and never writes over it. A flush that fails leaves
// the values in memory and writes one log line; the next flush tries again.
//
// Game code reaches the runtime's store with SettingsStore::Of(runtime); without a configured storage
// (an empty data folder, or a runtime whose services were not installed) it lives in memory only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/store/SettingsFormat.hpp"
#include "engine/store/SettingsStorage.hpp"

namespace engine {

class Runtime;

class SettingsStore {
public:
    SettingsStore() = default;
    explicit SettingsStore(std::unique_ptr<SettingsStorage> storage) { Open(std::move(storage)); }

    static SettingsStore& Of(Runtime& runtime);
    // Gives the runtime's store a file in `dataDir` (empty: memory only) and loads it. A set-aside file is
    // named after the runtime's wall clock at that moment.
    static void Configure(Runtime& runtime, const std::string& dataDir);

    // Forgets the values in memory and loads `storage` (null: memory only from now on).
    void Open(std::unique_ptr<SettingsStorage> storage);

    // A key or string that is not valid UTF-8 is refused (false, with a log line) and nothing changes.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the values to the storage if they changed since the last successful flush. True when the
    // storage now holds exactly what is in memory (always, for a memory-only store).
    bool Flush();

    bool persistent() const { return storage_ != nullptr && !blocked_; }
    const SettingEntries& entries() const { return entries_; }

private:
    bool Set(std::string_view key, SettingValue value);

    std::unique_ptr<SettingsStorage> storage_;
    SettingEntries entries_;
    bool dirty_ = false;
    bool blocked_ = false;  // the stored data could not be read nor set aside: never write over it
};

}  // namespace engine

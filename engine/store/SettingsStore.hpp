// The typed settings store: int, 32-bit float and string values by UTF-8 key. Values live in memory; the
// storage changes only on Flush, which replaces the stored text all at once, so a crash leaves either the
// old or the new store. Reading a key under another type than it holds gives the default.
//
// Saving, in either of two modes chosen when the storage is opened:
// - Synchronous: Flush builds the text, checks it and replaces the stored text before it returns; when it
//   returns true the data is on disk.
// - WriterThread (the desktop game's): Flush hands a copy of the values to one writer thread
//   (engine/store/SettingsWriter.hpp), which builds the text, checks it and replaces the stored text;
//   Flush returns at once, so a save set costs the frame no more than the copy. A newer text replaces one still waiting, so saves land in order and the last one always
//   lands. The data is on disk once WaitForWrites has returned true; the runtime waits so on the frame
//   that delivers quit and when it is destroyed, and so must anything else that needs to know (tests).
//   A crash or kill at any moment, writer mid-replace included, leaves the complete text of an earlier
//   flush or of the one being written. A failed write is logged on the main thread (at the next Flush or
//   WaitForWrites, or at the end of the frame) with the same line as a failed synchronous flush, and the
//   next Flush hands the text again even if nothing changed. Builds without threads (the browser) always
//   save synchronously.
//
// Start-up: Open claims the storage for this process (the desktop's locks its folder; a second copy of
// the game on the same folder is refused) and loads it. A stored text that cannot be understood is set
// aside under a new name (never deleted or overwritten), the store starts empty and the log names the
// file and the reason; if it cannot even be set aside, the store runs in memory and never writes over it.
// A file that could not be read for a reason other than its content (an I/O error, too many open files,
// no permission) is left where it is: the store starts empty, keeps its values in memory and never writes
// over that file, and the log says so once. A flush that fails leaves the values in memory and writes one
// log line; the next flush tries again.
//
// Game code reaches the runtime's store with SettingsStore::Of(runtime); without a data folder it lives
// in memory only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/store/SettingsFormat.hpp"
#include "engine/store/SettingsStorage.hpp"
#include "engine/store/SettingsWriter.hpp"

namespace engine {

class Runtime;

enum class SaveMode { Synchronous, WriterThread };

class SettingsStore {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kHasWriterThread = false;
#else
    static constexpr bool kHasWriterThread = true;
#endif

    SettingsStore() = default;
    explicit SettingsStore(std::unique_ptr<SettingsStorage> storage, SaveMode mode = SaveMode::Synchronous) {
        Open(std::move(storage), mode);
    }
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static SettingsStore& Of(Runtime& runtime);
    // Gives the runtime its store: a file in the config's dataDir (empty: memory only), wrapped by the
    // config's wrapStorage if it has one, loaded now and saved on the writer thread where there is one.
    // A set-aside file is named after the runtime's wall clock at that moment, so the clock comes first.
    // False, with the reason, when another copy of the game holds that folder.
    static bool Install(Runtime& runtime, std::string& error);

    // Finishes the writes of the storage open until now, forgets the values in memory, claims `storage`
    // for this process and loads it (null: memory only from now on). WriterThread falls back to
    // Synchronous where there are no threads. False when another process holds the storage: the store
    // is then memory only, and `busy` says where and why.
    bool Open(std::unique_ptr<SettingsStorage> storage, SaveMode mode = SaveMode::Synchronous,
              std::string* busy = nullptr);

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

    // Writes the values to the storage if they changed since the last successful flush (or the last
    // write failed). Synchronous: true when the storage now holds exactly what is in memory; false when
    // the text would not read back as the same values or the save failed. WriterThread: true when the
    // values were handed to the writer (or nothing needed writing); false when nothing could be handed
    // over (stored data kept as it is). A text that would not read back is then a failed write.
    // Always true for a memory-only store.
    bool Flush();
    // Blocks until every text handed over is written, then logs any failed writes. True when the storage
    // holds the text of the last flush that handed one over (or of the last synchronous flush).
    bool WaitForWrites();
    // Logs the writer's failures so far without waiting; the runtime calls it once a frame.
    void LogFailedWrites();

    // Takes `entries` as the whole store: the values held until now are first kept aside by the storage
    // (KeepCopy under `asideLabel`; `keptAs` names the copy, empty for a store in memory), then replaced
    // and flushed, waited for. False, with the values as they were, when the old values cannot be kept
    // aside or the new ones cannot be saved.
    bool ReplaceAll(SettingEntries entries, const std::string& asideLabel, std::string& keptAs, std::string& why);

    bool persistent() const { return storage_ != nullptr && !blocked_; }
    SaveMode mode() const { return writer_ ? SaveMode::WriterThread : SaveMode::Synchronous; }
    const SettingEntries& entries() const { return entries_; }

private:
    void Load();
    bool Set(std::string_view key, SettingValue value);
    void LogNotSaved(const std::string& why) const;

    std::unique_ptr<SettingsStorage> storage_;
    std::unique_ptr<SettingsWriter> writer_;  // after storage_: it writes into it, so it must go first
    SettingEntries entries_;
    bool dirty_ = false;
    bool blocked_ = false;  // the stored data could not be read nor set aside: never write over it
    bool quietlyBlocked_ = false;  // blocked by a failed read, said once at the start
    bool lastSaveFailed_ = false;  // of the synchronous path
};

}  // namespace engine

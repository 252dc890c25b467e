// Every save reads its own text back before it reaches the storage: a text that would not load as exactly
// these values is never written, whatever the cause. With the writer thread, the text is made and checked
// there, from a copy of the values taken at the flush.
#include "engine/store/SettingsStore.hpp"

#include <utility>

#include "engine/app/Log.hpp"

namespace engine {

// Changes not yet flushed are dropped here, since only texts already handed to the writer are
// waited for. The wait runs in the body because logging a failure asks storage_ for its name, and
// the members are still alive at this point.
SettingsStore::~SettingsStore() {
    if (writer_) WaitForWrites();
}

bool SettingsStore::Open(std::unique_ptr<SettingsStorage> storage, SaveMode mode, std::string* busy) {
    if (writer_) WaitForWrites();
    writer_.reset();
    storage_ = std::move(storage);
    entries_.clear();
    dirty_ = false;
    blocked_ = false;
    quietlyBlocked_ = false;
    lastSaveFailed_ = false;
    if (!storage_) return true;

    std::string lockWhy;
    LockStatus lock = storage_->Claim(lockWhy);
    if (lock == LockStatus::Busy) {
        // Another copy of the game writes there: this one must not even load, let alone save.
        storage_.reset();
        if (busy) *busy = lockWhy;
        Log("settings: " + lockWhy + "; this copy keeps nothing");
        return false;
    }
    if (lock == LockStatus::Unavailable)
        Log("settings: the data folder cannot be locked (" + lockWhy + "); saving without a lock");

    // An idle writer never touches the storage, so the load and set-aside below still have it to themselves.
    if (mode == SaveMode::WriterThread && kHasWriterThread) writer_ = std::make_unique<SettingsWriter>(*storage_);
    Load();
    return true;
}

void SettingsStore::Load() {
    std::string text, why;
    ReadStatus status = storage_->Load(text, why);
    if (status == ReadStatus::Missing) return;
    std::string place = storage_->Describe();
    if (status == ReadStatus::Failed) {
        // The disk or the system failed, not the file: it may hold the player's whole progress, so it stays
        // where it is, untouched, and the next healthy start loads it.
        blocked_ = quietlyBlocked_ = true;
        Log("settings file '" + place + "' could not be read (" + why +
            "); left it as it is; this session keeps its progress in memory and does not save");
        return;
    }
    if (status == ReadStatus::Ok && SettingsFromText(text, entries_, why)) return;
    entries_.clear();

    std::string asideName, asideWhy;
    if (storage_->SetAside(asideName, asideWhy)) {
        Log("settings file '" + place + "' could not be read (" + why + "); kept it as '" + asideName +
            "' and started from defaults");
        return;
    }
    blocked_ = true;
    Log("settings file '" + place + "' could not be read (" + why + ") nor set aside (" + asideWhy +
        "); the game runs from defaults and will not write over it");
}

// The shared path of the three setters. Storing what is already there leaves dirty_ alone, so the
// next Flush can skip the write. The type counts too: the int 1 over the float 1 replaces the
// entry and marks the store dirty.
bool SettingsStore::Set(std::string_view key, SettingValue value) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!IsValidUtf8(key) || (text && !IsValidUtf8(*text))) {
        Log("settings: refused to store a key or text that is not valid UTF-8");
        return false;
    }
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
        dirty_ = true;
    } else if (!SameSetting(it->second, value)) {
        it->second = std::move(value);
        dirty_ = true;
    }
    return true;
}

bool SettingsStore::SetInt(std::string_view key, int value) { return Set(key, value); }
bool SettingsStore::SetFloat(std::string_view key, float value) { return Set(key, value); }
bool SettingsStore::SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    const int* v = it == entries_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = entries_.find(key);
    const float* v = it == entries_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = entries_.find(key);
    const std::string* v = it == entries_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    dirty_ = true;
}

void SettingsStore::DeleteAll() {
    if (entries_.empty()) return;
    entries_.clear();
    dirty_ = true;
}

// Needs a storage, since it asks for its name. The callers keep to that: a writer exists only with
// one, and Flush returns early without one.
void SettingsStore::LogNotSaved(const std::string& why) const {
    Log("settings not saved to '" + storage_->Describe() + "': " + why + "; the game goes on with them in memory");
}

void SettingsStore::LogFailedWrites() {
    if (!writer_) return;
    for (const std::string& why : writer_->TakeFailures()) LogNotSaved(why);
}

bool SettingsStore::WaitForWrites() {
    if (!writer_) return !lastSaveFailed_;
    // The failures are collected after the wait, so the log includes the write that was still
    // running when the wait began.
    bool ok = writer_->WaitForWrites();
    LogFailedWrites();
    return ok;
}

bool SettingsStore::ReplaceAll(SettingEntries entries, const std::string& asideLabel, std::string& keptAs,
                               std::string& why) {
    keptAs.clear();
    if (persistent()) {
        if (writer_) WaitForWrites();  // the copy must not race the writer for the folder
        if (!storage_->KeepCopy(SettingsToText(entries_), asideLabel, keptAs, why)) return false;
    }
    SettingEntries old = std::exchange(entries_, std::move(entries));
    dirty_ = true;
    if (Flush() && WaitForWrites()) return true;
    // The stored text is still the old one (a replace is all or nothing), and so are the values again.
    entries_ = std::move(old);
    return why = "the new values could not be saved", false;
}

bool SettingsStore::Flush() {
    LogFailedWrites();
    if (!storage_) return true;
    if (quietlyBlocked_) return false;  // said once, at the start
    if (blocked_) {
        Log("settings not saved: '" + storage_->Describe() +
            "' holds data that could not be read, and it is kept as it is");
        return false;
    }
    if (!dirty_ && !(writer_ && writer_->NeedsRetry())) return true;
    if (writer_) {
        writer_->Submit(entries_);
        dirty_ = false;
        return true;
    }
    std::string text, why;
    if (!SettingsToCheckedText(entries_, text, why)) {
        Log("settings not saved to '" + storage_->Describe() + "': " + why);
        return false;
    }
    lastSaveFailed_ = !storage_->Save(text, why);
    if (lastSaveFailed_) {
        LogNotSaved(why);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine

// Where the settings store's text lives between runs: a file on the desktop, the browser's storage
// later. The store asks for the whole text at start and hands over the whole text on each flush; the
// storage decides how to make that replace all-or-nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/store/FileLayer.hpp"

namespace engine {

class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    // Names the place in log lines ("/home/me/.local/share/emberisle/settings.json").
    virtual std::string Describe() const = 0;
    // Takes the stored data for this process alone, before the first Load, for as long as the storage
    // lives. Busy: another process has it (`why` says which place), and this one must not write it.
    // Unavailable: it cannot be locked (`why` says why); the storage works all the same.
    virtual LockStatus Claim(std::string& /*why*/) { return LockStatus::Held; }
    virtual ReadStatus Load(std::string& text, std::string& why) = 0;
    // Replaces the stored text. After a failure (or a crash at any moment inside) the storage holds either
    // the old or the new text in full.
    virtual bool Save(const std::string& text, std::string& why) = 0;
    // Moves unreadable stored data out of the way under a new name, never deleting it. Returns that name.
    virtual bool SetAside(std::string& newName, std::string& why) = 0;
    // Keeps `text` beside the stored data under a new name made from `label` (never over another file),
    // all or nothing. Returns that name. Storages without such a place keep nothing (false, with why).
    virtual bool KeepCopy(const std::string& /*text*/, const std::string& /*label*/, std::string& /*newName*/,
                          std::string& why) {
        return why = "this storage keeps no copies", false;
    }
};

// The desktop storage: `folder`/settings.json, replaced by writing settings.json.tmp-<process id>-<n>,
// syncing it, renaming it over the old file and syncing the folder. Unreadable files are renamed to
// settings.json.unreadable-<stamp> (with -2, -3 ... when that exists); `stamp` gives the local date and
// time as "20261223-074600". Claim locks `folder`/emberisle.lock (making the folder) and then removes the
// temporary files that killed saves of other processes left behind, which none can be writing any more.
class FileSettingsStorage final : public SettingsStorage {
public:
    // `fileName` other than settings.json: the same replace for another file of the folder (a save
    // exported for the player), which is never claimed.
    FileSettingsStorage(std::unique_ptr<FileLayer> files, std::string folder, std::function<std::string()> stamp,
                        const std::string& fileName = kFileName);

    std::string Describe() const override { return path_; }
    LockStatus Claim(std::string& why) override;
    ReadStatus Load(std::string& text, std::string& why) override;
    bool Save(const std::string& text, std::string& why) override;
    bool SetAside(std::string& newName, std::string& why) override;
    bool KeepCopy(const std::string& text, const std::string& label, std::string& newName, std::string& why) override;

    static constexpr const char* kFileName = "settings.json";
    static constexpr const char* kLockName = "emberisle.lock";
    const std::string& temporaryPath() const { return tempPath_; }

private:
    std::string TemporaryPrefix() const;
    // `path_` + "." + `label` + "-" + the stamp, with -2, -3 ... when that exists.
    bool FreeName(const std::string& label, std::string& name, std::string& why);
    bool ReplaceFile(const std::string& target, const std::string& text, std::string& why);

    std::unique_ptr<FileLayer> files_;
    std::string folder_;
    std::string path_;
    std::string tempPath_;
    std::function<std::string()> stamp_;
};

}  // namespace engine

// An in-memory disk under the settings store's file layer that records every step and can fail one,
// stop the process at one (nothing after it reaches the disk), tear a write in half, and then lose power:
// whatever was not synced is lost the way a real disk loses it (unsynced file data torn, folder entries
// made since the last folder sync undone).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/store/FileLayer.hpp"

namespace engine::test {

class FakeDisk {
public:
    enum class Fault { None, Fail, Crash, TornWrite };

    struct File {
        std::string data;
        bool synced = true;
    };

    std::map<std::string, File> files;
    std::vector<std::string> steps;  // "write settings.json.tmp", "sync ...", in order
    std::set<std::string> folders{"/"};

    // The `index`-th mutating step (0-based, counted from now) gets the fault.
    void FaultAt(int index, Fault fault) {
        faultIndex_ = static_cast<int>(steps.size()) + index;
        fault_ = fault;
    }
    void ClearFault() {
        fault_ = Fault::None;
        dead_ = false;
    }
    // Also makes one rename fail for good (a read-only name), until cleared.
    std::string refuseRenameFrom;

    void PowerLoss() {
        for (auto it = pendingRenames_.rbegin(); it != pendingRenames_.rend(); ++it) {
            File moved = files[it->to];
            if (it->oldTo) files[it->to] = *it->oldTo;
            else files.erase(it->to);
            files[it->from] = moved;
            pendingCreates_.erase(it->to);
            if (it->wasNew) pendingCreates_.insert(it->from);
        }
        pendingRenames_.clear();
        for (const auto& name : pendingCreates_) files.erase(name);
        pendingCreates_.clear();
        for (auto& [name, file] : files) {
            if (!file.synced) file.data.resize(file.data.size() / 2);
            file.synced = true;
        }
        dead_ = false;
    }

    std::unique_ptr<FileLayer> Layer();

    // Called by the layer: true when the step may go ahead; false with `why` when it fails.
    bool Step(const std::string& what, std::string& why, bool& torn) {
        torn = false;
        if (dead_) return why = "the process is gone", false;
        int index = static_cast<int>(steps.size());
        steps.push_back(what);
        if (index != faultIndex_ || fault_ == Fault::None) return true;
        switch (fault_) {
            case Fault::Fail: why = "injected failure at " + what; return false;
            case Fault::Crash: dead_ = true; why = "the process is gone"; return false;
            case Fault::TornWrite: dead_ = true; torn = true; why = "the process is gone"; return false;
            case Fault::None: break;
        }
        return true;
    }

    void Created(const std::string& path) {
        if (!files.count(path)) pendingCreates_.insert(path);
    }
    void Renamed(const std::string& from, const std::string& to, std::optional<File> oldTo) {
        // A name made since the last folder sync keeps that status under its new name, unless the rename
        // is undone, which gives it back its old name.
        bool wasNew = pendingCreates_.erase(from) > 0;
        if (wasNew && !oldTo) pendingCreates_.insert(to);
        pendingRenames_.push_back({from, to, std::move(oldTo), wasNew});
    }
    void FolderSynced() {
        pendingRenames_.clear();
        pendingCreates_.clear();
    }

private:
    struct PendingRename {
        std::string from, to;
        std::optional<File> oldTo;
        bool wasNew = false;
    };
    std::vector<PendingRename> pendingRenames_;
    std::set<std::string> pendingCreates_;
    int faultIndex_ = -1;
    Fault fault_ = Fault::None;
    bool dead_ = false;
};

class FakeFileLayer final : public FileLayer {
public:
    explicit FakeFileLayer(FakeDisk& disk) : disk_(disk) {}

    ReadStatus ReadFile(const std::string& path, std::string& out, std::string& why) override {
        if (disk_.folders.count(path)) return why = "'" + path + "' is a folder", ReadStatus::NotAFile;
        auto it = disk_.files.find(path);
        if (it == disk_.files.end()) return ReadStatus::Missing;
        out = it->second.data;
        return ReadStatus::Ok;
    }
    bool Exists(const std::string& path) override { return disk_.files.count(path) || disk_.folders.count(path); }
    bool CreateFolders(const std::string& path, std::string& why) override {
        bool torn;
        if (!disk_.Step("folders " + path, why, torn)) return false;
        disk_.folders.insert(path);
        return true;
    }
    bool WriteFile(const std::string& path, const std::string& data, std::string& why) override {
        bool torn;
        bool ok = disk_.Step("write " + path, why, torn);
        if (!ok && !torn) return false;
        disk_.Created(path);
        disk_.files[path] = {torn ? data.substr(0, data.size() / 2) : data, false};
        return ok;
    }
    bool SyncFile(const std::string& path, std::string& why) override {
        bool torn;
        if (!disk_.Step("sync " + path, why, torn)) return false;
        auto it = disk_.files.find(path);
        if (it == disk_.files.end()) return why = "no file '" + path + "'", false;
        it->second.synced = true;
        return true;
    }
    bool Rename(const std::string& from, const std::string& to, std::string& why) override {
        bool torn;
        if (!disk_.Step("rename " + from + " " + to, why, torn)) return false;
        if (from == disk_.refuseRenameFrom) return why = "read-only name", false;
        if (disk_.folders.erase(from)) {
            disk_.folders.insert(to);
            return true;
        }
        auto it = disk_.files.find(from);
        if (it == disk_.files.end()) return why = "no file '" + from + "'", false;
        std::optional<FakeDisk::File> oldTo;
        if (auto t = disk_.files.find(to); t != disk_.files.end()) oldTo = t->second;
        disk_.files[to] = it->second;
        disk_.files.erase(from);
        disk_.Renamed(from, to, std::move(oldTo));
        return true;
    }
    bool SyncFolder(const std::string& path, std::string& why) override {
        bool torn;
        if (!disk_.Step("syncfolder " + path, why, torn)) return false;
        disk_.FolderSynced();
        return true;
    }
    bool RemoveFile(const std::string& path, std::string& why) override {
        bool torn;
        if (!disk_.Step("remove " + path, why, torn)) return false;
        disk_.files.erase(path);
        return true;
    }

private:
    FakeDisk& disk_;
};

inline std::unique_ptr<FileLayer> FakeDisk::Layer() { return std::make_unique<FakeFileLayer>(*this); }

}  // namespace engine::test

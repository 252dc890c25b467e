// A file layer that passes every call to another one and records each step that changes the disk (with
// the data written), so that a crash can be simulated after any of them; it can also fail one step with
// a given errno, as a full disk (ENOSPC) or a failing one (EIO) would, a write then leaving half its data,
// and make syncs take as long as a real disk's.
#pragma once

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/FileLayer.hpp"

namespace robust {

struct FileStep {
    enum class Kind { CreateFolders, Write, SyncFile, Rename, SyncFolder, Remove };
    Kind kind;
    std::string path;
    std::string to;    // Rename
    std::string data;  // Write
};

class RecordingFileLayer final : public engine::FileLayer {
public:
    RecordingFileLayer(std::unique_ptr<engine::FileLayer> inner, std::vector<FileStep>& steps)
        : inner_(std::move(inner)), steps_(steps) {}

    // The step of this index (counted over the layer's life) fails with `error` instead of running.
    void FailStep(int index, int error) {
        failAt_ = index;
        error_ = error;
    }
    int stepsTaken() const { return taken_; }
    void SlowSyncs(std::chrono::microseconds delay) { syncDelay_ = delay; }

    engine::ReadStatus ReadFile(const std::string& path, std::string& out, std::string& why) override {
        return inner_->ReadFile(path, out, why);
    }
    bool Exists(const std::string& path) override { return inner_->Exists(path); }
    bool CreateFolders(const std::string& path, std::string& why) override {
        return Step({FileStep::Kind::CreateFolders, path, {}, {}}, why) && inner_->CreateFolders(path, why);
    }
    bool WriteFile(const std::string& path, const std::string& data, std::string& why) override {
        if (!Step({FileStep::Kind::Write, path, {}, data}, why)) {
            // A full or failing disk takes part of the data before it refuses the rest.
            std::string ignored;
            inner_->WriteFile(path, data.substr(0, data.size() / 2), ignored);
            return false;
        }
        return inner_->WriteFile(path, data, why);
    }
    bool SyncFile(const std::string& path, std::string& why) override {
        std::this_thread::sleep_for(syncDelay_);
        return Step({FileStep::Kind::SyncFile, path, {}, {}}, why) && inner_->SyncFile(path, why);
    }
    bool Rename(const std::string& from, const std::string& to, std::string& why) override {
        return Step({FileStep::Kind::Rename, from, to, {}}, why) && inner_->Rename(from, to, why);
    }
    bool SyncFolder(const std::string& path, std::string& why) override {
        std::this_thread::sleep_for(syncDelay_);
        return Step({FileStep::Kind::SyncFolder, path, {}, {}}, why) && inner_->SyncFolder(path, why);
    }
    bool RemoveFile(const std::string& path, std::string& why) override {
        return Step({FileStep::Kind::Remove, path, {}, {}}, why) && inner_->RemoveFile(path, why);
    }

private:
    bool Step(FileStep step, std::string& why) {
        int index = taken_++;
        if (index == failAt_) {
            why = "'" + step.path + "': " + std::strerror(error_);
            return false;
        }
        steps_.push_back(std::move(step));
        return true;
    }

    std::unique_ptr<engine::FileLayer> inner_;
    std::vector<FileStep>& steps_;
    int taken_ = 0;
    int failAt_ = -1;
    int error_ = 0;
    std::chrono::microseconds syncDelay_{0};
};

}  // namespace robust

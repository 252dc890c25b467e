// The replace follows the usual order for a crash-safe file: the new text is complete and on disk before
// the rename makes it the file, and the folder is synced so that the rename itself survives power loss.
#include <atomic>
#include <fmt/format.h>
#include <unistd.h>

#include "engine/store/SettingsStorage.hpp"

namespace engine {

FileSettingsStorage::FileSettingsStorage(std::unique_ptr<FileLayer> files, std::string folder,
                                         std::function<std::string()> stamp, const std::string& fileName)
    : files_(std::move(files)), folder_(std::move(folder)), stamp_(std::move(stamp)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    path_ = folder_ + "/" + fileName;
    // A name of its own per process and storage: even where the folder cannot be locked, two copies never
    // write into one temporary file.
    static std::atomic<int> made{0};
    tempPath_ = fmt::format("{}{}-{}", TemporaryPrefix(), static_cast<long>(::getpid()), ++made);
}

LockStatus FileSettingsStorage::Claim(std::string& why) {
    std::string lockPath = folder_ + "/" + kLockName;
    LockStatus status = files_->LockFolder(lockPath, why);
    if (status == LockStatus::Busy) {
        why = "the game is already running on the data folder '" + folder_ + "' (another copy holds '" + lockPath + "')";
        return status;
    }
    if (status != LockStatus::Held) return status;
    // Another process's temporary file is a killed save's; this process's own may be another store's, busy.
    const std::string ours = fmt::format("{}{}-", TemporaryPrefix(), static_cast<long>(::getpid()));
    for (const std::string& name : files_->ListFolder(folder_)) {
        std::string path = folder_ + "/" + name, ignored;
        if (path.rfind(TemporaryPrefix(), 0) == 0 && path.rfind(ours, 0) != 0) files_->RemoveFile(path, ignored);
    }
    return status;
}

ReadStatus FileSettingsStorage::Load(std::string& text, std::string& why) { return files_->ReadFile(path_, text, why); }

std::string FileSettingsStorage::TemporaryPrefix() const { return path_ + ".tmp-"; }

bool FileSettingsStorage::Save(const std::string& text, std::string& why) { return ReplaceFile(path_, text, why); }

bool FileSettingsStorage::ReplaceFile(const std::string& target, const std::string& text, std::string& why) {
    if (!files_->CreateFolders(folder_, why)) return false;
    if (!files_->WriteFile(tempPath_, text, why) || !files_->SyncFile(tempPath_, why) ||
        !files_->Rename(tempPath_, target, why)) {
        std::string ignored;
        files_->RemoveFile(tempPath_, ignored);  // a half-written temporary file is of no use to anyone
        return false;
    }
    return files_->SyncFolder(folder_, why);
}

bool FileSettingsStorage::FreeName(const std::string& label, std::string& name, std::string& why) {
    std::string base = path_ + "." + label + "-" + (stamp_ ? stamp_() : std::string("unknown-time"));
    name = base;
    for (int n = 2; files_->Exists(name); ++n) {
        if (n > 1000) return why = "too many files named '" + base + "'", false;
        name = fmt::format("{}-{}", base, n);
    }
    return true;
}

bool FileSettingsStorage::SetAside(std::string& newName, std::string& why) {
    std::string candidate;
    if (!FreeName("unreadable", candidate, why) || !files_->Rename(path_, candidate, why)) return false;
    std::string ignored;
    files_->SyncFolder(folder_, ignored);  // the data is safe either way; only its name might revert
    newName = candidate;
    return true;
}

bool FileSettingsStorage::KeepCopy(const std::string& text, const std::string& label, std::string& newName,
                                   std::string& why) {
    std::string candidate;
    if (!FreeName(label, candidate, why) || !ReplaceFile(candidate, text, why)) return false;
    newName = candidate;
    return true;
}

}  // namespace engine

// The runtime's save transfer: the platform's port, and an import waiting for the end of its frame.
#include "engine/store/SaveTransfer.hpp"


#include "engine/app/Log.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"

namespace engine {
namespace {

class SaveTransferSystem final : public System {
public:
    static constexpr const char* kName = "SaveTransfer";
    explicit SaveTransferSystem(Runtime& runtime) : transfer(runtime) {}
    // Before the frame's requested scene load, which follows the systems' end of frame.
    void EndOfFrame() override { transfer.ApplyPending(); }

    SaveTransfer transfer;
};

class FolderTransferPort final : public SaveTransferPort {
public:
    FolderTransferPort(Runtime& runtime, std::string folder)
        : runtime_(runtime), file_(MakePosixFileLayer(), std::move(folder), nullptr, kSaveTransferFileName) {}

    bool Export(const std::string& text, std::string& shownPlace, std::string& why) override {
        shownPlace = file_.Describe();
        return file_.Save(text, why);
    }

    void RequestImport(std::function<void(ImportedFile)> done) override {
        ImportedFile file;
        file.place = file_.Describe();
        switch (file_.Load(file.text, file.why)) {
            case ReadStatus::Ok: file.status = ImportedFile::Status::Ok; break;
            case ReadStatus::Missing: file.status = ImportedFile::Status::Missing; break;
            case ReadStatus::NotAFile:
            case ReadStatus::Failed: file.status = ImportedFile::Status::Failed; break;
        }
        runtime_.QueueAtFrameStart([done = std::move(done), file = std::move(file)] { done(file); });
    }

private:
    Runtime& runtime_;
    FileSettingsStorage file_;
};

}  // namespace

std::unique_ptr<SaveTransferPort> MakeFolderTransferPort(Runtime& runtime, std::string folder) {
    return std::make_unique<FolderTransferPort>(runtime, std::move(folder));
}

SaveTransfer& SaveTransfer::Of(Runtime& runtime) { return runtime.system<SaveTransferSystem>().transfer; }

void SaveTransfer::Install(Runtime& runtime) {
    SaveTransfer& transfer = runtime.AddSystem<SaveTransferSystem>().transfer;
    // Exports and imports go through the data folder; a store in memory has none to offer.
    const std::string& folder = runtime.config().dataDir;
    transfer.SetPort(folder.empty() ? nullptr : MakeFolderTransferPort(runtime, folder));
}

void SaveTransfer::SetPort(std::unique_ptr<SaveTransferPort> port) { port_ = std::move(port); }

std::string SaveTransfer::ExportText() const { return SettingsToText(SettingsStore::Of(runtime_).entries()); }

bool SaveTransfer::ScheduleImport(const std::string& text, std::string& why) {
    auto entries = std::make_unique<SettingEntries>();
    if (!SettingsFromText(text, *entries, why)) return false;
    pending_ = std::move(entries);
    runtime_.RequestLoadScene(runtime_.scenePath());
    return true;
}

void SaveTransfer::ApplyPending() {
    if (!pending_) return;
    std::unique_ptr<SettingEntries> entries = std::move(pending_);
    std::string keptAs, why;
    if (!SettingsStore::Of(runtime_).ReplaceAll(std::move(*entries), "before-import", keptAs, why)) {
        // The scene still restarts, from the values it had: the player sees the game as it was.
        Log("save import: not applied (" + why + "); the save is as it was");
        return;
    }
    Log("save import: applied" + (keptAs.empty() ? std::string() : "; the save before it is kept as '" + keptAs + "'"));
}

}  // namespace engine

// Taking the whole save out of the game as one file, and bringing one back: for a player who moves to a
// new phone, or whose browser clears its site data.
//
// The file is the settings store's own text (docs/save-format.md), so that one reader checks both.
// Where it goes and where it comes from belongs to the platform, behind a SaveTransferPort: on the desktop
// `emberisle-save.json` in the data folder; in the browser a download and a file picker.
//
// Import contract:
// - The text is checked whole (SettingsFromText) before anything changes; a damaged or foreign file
//   changes nothing at all.
// - A checked import is applied at the end of the frame that scheduled it, right before the scene that
//   the import restarts loads: the store's current values are first kept aside (a file of their own
//   beside the save, `settings.json.before-import-<stamp>` on the desktop), then replaced by the file's
//   and flushed, and the scene loads again from them. Nothing of the old scene runs in between, so no save
//   of the old scene can write over the imported values.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/store/SettingsFormat.hpp"

namespace engine {

class Runtime;

struct ImportedFile {
    enum class Status { Ok, Missing, Failed, Cancelled } status = Status::Failed;
    std::string text;
    std::string place;  // what the player is told it was read from
    std::string why;    // of a failure, for the log
};

class SaveTransferPort {
public:
    virtual ~SaveTransferPort() = default;
    // Writes `text` as one file. `shownPlace` names it for the player (a path, a file name).
    virtual bool Export(const std::string& text, std::string& shownPlace, std::string& why) = 0;
    // Asks for a file. `done` runs on the main loop at the start of a frame: the next one, or a later one
    // if the player has to pick the file first.
    virtual void RequestImport(std::function<void(ImportedFile)> done) = 0;
};

// The desktop's: `folder`/emberisle-save.json, written whole (temporary file, sync, rename) and read back.
std::unique_ptr<SaveTransferPort> MakeFolderTransferPort(Runtime& runtime, std::string folder);
inline constexpr const char* kSaveTransferFileName = "emberisle-save.json";

class SaveTransfer {
public:
    static SaveTransfer& Of(Runtime& runtime);
    // Gives the runtime its transfer, through the config's data folder (none for a store in memory); a
    // front end with another way (the browser's) sets its own port once the runtime is made.
    static void Install(Runtime& runtime);
    void SetPort(std::unique_ptr<SaveTransferPort> port);
    SaveTransferPort* port() const { return port_.get(); }

    // The whole save as one file's text: the store's values as they are now.
    std::string ExportText() const;
    // Checks `text`; false with the reason if it is not a save this build reads. Otherwise the import is
    // applied at the end of this frame and the current scene restarts (contract above).
    bool ScheduleImport(const std::string& text, std::string& why);

    explicit SaveTransfer(Runtime& runtime) : runtime_(runtime) {}
    void ApplyPending();  // the runtime's end of frame

private:
    Runtime& runtime_;
    std::unique_ptr<SaveTransferPort> port_;
    std::unique_ptr<SettingEntries> pending_;
};

}  // namespace engine

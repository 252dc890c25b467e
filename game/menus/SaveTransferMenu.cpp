/*
 * Writes the save out to a file and takes one back in through the port of the engine's
 * SaveTransfer, telling the player the outcome in one text and the log the details. Both
 * operations stop early when there is no port. Export finishes within its call, while import hands
 * the port a callback that passes the answer to Imported, which schedules the change.
 */
#include "game/menus/SaveTransferMenu.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SaveTransfer.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/SaveLoadManager.hpp"

namespace game {

namespace {

constexpr const char* kNowhere = "いまは セーブを ファイルに できません";
// Shown both for a file that could not be read and for one whose content is turned down; the log
// tells the two apart.
constexpr const char* kRefused = "この ファイルは よみこめません。\nいまの セーブは そのままです";

}  // namespace

void SaveTransferMenu::Register(engine::TypeRegistry& registry) {
    registry.Add<SaveTransferMenu>("SaveTransferMenu")
        .Field("saveLoadManager", &SaveTransferMenu::saveLoadManager)
        .Field("message", &SaveTransferMenu::message)
        .Op("ExportSave", &SaveTransferMenu::ExportSave)
        .Op("ImportSave", &SaveTransferMenu::ImportSave);
}

void SaveTransferMenu::Show(const std::string& text) {
    if (engine::Text* t = message.get()) t->SetText(text);
}

void SaveTransferMenu::ExportSave() {
    engine::SaveTransfer& transfer = engine::SaveTransfer::Of(runtime());
    if (!transfer.port()) {
        engine::Log("セーブの書き出し: 書き出す場所がない");
        return Show(kNowhere);
    }
    // Must come before ExportText, so that the exported text holds this moment's progress. Without
    // a manager the export goes on without this step.
    if (SaveLoadManager* s = saveLoadManager.get()) s->SaveSet();
    std::string place, why;
    if (!transfer.port()->Export(transfer.ExportText(), place, why)) {
        engine::Log("セーブの書き出しに失敗: " + why);
        return Show("セーブを かきだせませんでした");
    }
    engine::Log("セーブを書き出した: " + place);
    Show("セーブを かきだしました\n" + place);
}

void SaveTransferMenu::ImportSave() {
    engine::SaveTransfer& transfer = engine::SaveTransfer::Of(runtime());
    if (!transfer.port()) {
        engine::Log("セーブの読み込み: 読み込む場所がない");
        return Show(kNowhere);
    }
    // Clears the line of an earlier attempt, since a cancelled import returns without showing
    // anything and would leave it standing.
    Show("");
    // The answer may come frames later (a file picker); by then this menu may be gone with its scene.
    engine::Ref<SaveTransferMenu> self(this);
    transfer.port()->RequestImport([self](engine::ImportedFile file) {
        if (SaveTransferMenu* menu = self.get()) menu->Imported(file);
    });
}

void SaveTransferMenu::Imported(const engine::ImportedFile& file) {
    using Status = engine::ImportedFile::Status;
    // Only Ok goes on to the content check below; the other results end here with the save
    // untouched.
    switch (file.status) {
        case Status::Cancelled: return;
        case Status::Missing:
            engine::Log("セーブの読み込み: ファイルがない: " + file.place);
            return Show("よみこむ ファイルが ありません\n" + file.place);
        case Status::Failed:
            engine::Log("セーブの読み込みに失敗: " + file.why);
            return Show(kRefused);
        case Status::Ok: break;
    }
    std::string why;
    // Checked whole before anything changes; applied at the end of this frame.
    if (!engine::SaveTransfer::Of(runtime()).ScheduleImport(file.text, why)) {
        engine::Log("セーブの読み込みを断った: " + file.place + ": " + why);
        return Show(kRefused);
    }
    // So that the save kept aside holds this moment's progress.
    if (SaveLoadManager* s = saveLoadManager.get()) s->SaveSet();
    // Success puts up no line for the player, only this log entry.
    engine::Log("セーブを読み込んだ: " + file.place);
}

}  // namespace game

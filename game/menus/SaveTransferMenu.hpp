// The settings menu's two save buttons: one writes the whole save out as one file, the other reads one
// back in (docs/save-format.md, "Taking a save to another device").
//
//   ExportSave  runs the save set, so the file holds this moment's progress, writes the file through the
//               platform (the data folder's emberisle-save.json on the desktop, a download in the
//               browser) and shows where it went.
//   ImportSave  asks the platform for a file (the same file on the desktop, a file picker in the
//               browser). A file that is not a save this game reads is refused with a message and
//               changes nothing; a good one is taken whole: the save set runs, the current save is kept
//               aside, the file's values replace it and the scene starts again from them.
// Every outcome is shown in `message` in words for the player and logged.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Text;
class TypeRegistry;
struct ImportedFile;
}  // namespace engine

namespace game {

class SaveLoadManager;

class SaveTransferMenu : public engine::Component {
public:
    engine::Ref<SaveLoadManager> saveLoadManager;
    engine::Ref<engine::Text> message;

    static void Register(engine::TypeRegistry& registry);

    void ExportSave();
    void ImportSave();

private:
    void Imported(const engine::ImportedFile& file);
    void Show(const std::string& text);
};

}  // namespace game

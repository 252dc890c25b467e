// Exported and imported saves in a browser: an export is a download of emberisle-save.json, an import a
// file the player picks (page.js holds the download link and the file picker). The picked file's bytes
// come back through emberisle_imported_save, and reach the game at the start of the next frame.
#pragma once

#include <memory>

#include "engine/store/SaveTransfer.hpp"

namespace engine {
class Runtime;
}

namespace frontend {

std::unique_ptr<engine::SaveTransferPort> MakeBrowserTransferPort(engine::Runtime& runtime);

}  // namespace frontend

#include "frontend/web/BrowserTransfer.hpp"

#include <emscripten.h>

#include <string>

#include "engine/scene/Runtime.hpp"

namespace frontend {
namespace {

EM_JS(int, emberisle_download_save, (const char* text, int length, const char* name), {
    if (typeof Emberisle === 'undefined' || !Emberisle.downloadSave) return 0;
    return Emberisle.downloadSave(UTF8ToString(text, length), UTF8ToString(name)) ? 1 : 0;
});

EM_JS(void, emberisle_pick_save, (), {
    if (typeof Emberisle !== 'undefined' && Emberisle.pickSave) Emberisle.pickSave();
});

class BrowserTransferPort;
BrowserTransferPort* current = nullptr;  // the page has one game, so one port

class BrowserTransferPort final : public engine::SaveTransferPort {
public:
    explicit BrowserTransferPort(engine::Runtime& runtime) : runtime_(runtime) { current = this; }
    ~BrowserTransferPort() override {
        if (current == this) current = nullptr;
    }

    bool Export(const std::string& text, std::string& shownPlace, std::string& why) override {
        shownPlace = std::string("ダウンロード: ") + engine::kSaveTransferFileName;
        if (emberisle_download_save(text.c_str(), static_cast<int>(text.size()), engine::kSaveTransferFileName)) return true;
        why = "the page cannot start a download";
        return false;
    }

    void RequestImport(std::function<void(engine::ImportedFile)> done) override {
        done_ = std::move(done);  // a second request before the first answer replaces it
        emberisle_pick_save();
    }

    void Answer(engine::ImportedFile file) {
        if (!done_) return;
        runtime_.QueueAtFrameStart([done = std::move(done_), file = std::move(file)] { done(file); });
        done_ = nullptr;
    }

private:
    engine::Runtime& runtime_;
    std::function<void(engine::ImportedFile)> done_;
};

}  // namespace

std::unique_ptr<engine::SaveTransferPort> MakeBrowserTransferPort(engine::Runtime& runtime) {
    return std::make_unique<BrowserTransferPort>(runtime);
}

}  // namespace frontend

extern "C" {

// page.js, once the player has picked a file (`picked` 1, with its bytes and name) or closed the picker
// without one (0), or the file could not be read (-1, `text` the reason).
EMSCRIPTEN_KEEPALIVE void emberisle_imported_save(int picked, const char* text, int length, const char* name) {
    if (!frontend::current) return;
    engine::ImportedFile file;
    file.place = name ? name : "";
    if (picked > 0) {
        file.status = engine::ImportedFile::Status::Ok;
        file.text.assign(text, static_cast<std::size_t>(length));
    } else if (picked == 0) {
        file.status = engine::ImportedFile::Status::Cancelled;
    } else {
        file.status = engine::ImportedFile::Status::Failed;
        file.why = std::string(text, static_cast<std::size_t>(length));
    }
    frontend::current->Answer(std::move(file));
}

}  // extern "C"

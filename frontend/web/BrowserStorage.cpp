#include "frontend/web/BrowserStorage.hpp"

#include <emscripten.h>

namespace frontend {

// The page's queue (page.js) does the work; without the page (a test harness) nothing is synced.
EM_JS(void, emberisle_request_sync, (), {
    if (typeof Emberisle !== 'undefined' && Emberisle.syncStorage) Emberisle.syncStorage();
});

void RequestStorageSync() { emberisle_request_sync(); }

bool BrowserStorage::Save(const std::string& text, std::string& why) {
    if (!files_->Save(text, why)) return false;
    RequestStorageSync();
    return true;
}

bool BrowserStorage::SetAside(std::string& newName, std::string& why) {
    if (!files_->SetAside(newName, why)) return false;
    RequestStorageSync();
    return true;
}

bool BrowserStorage::KeepCopy(const std::string& text, const std::string& label, std::string& newName, std::string& why) {
    if (!files_->KeepCopy(text, label, newName, why)) return false;
    RequestStorageSync();
    return true;
}

}  // namespace frontend

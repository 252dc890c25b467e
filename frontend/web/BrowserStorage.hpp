// The settings store's place in a browser: the file storage inside the page's persistent file system
// (IndexedDB under /data, mounted and read by the page before main runs), and after every save or
// set-aside a request to copy that file system back to IndexedDB. Copies run one at a time; a request
// made while one runs is queued and runs once it ends (page.js), so the last flush always lands.
#pragma once

#include <memory>

#include "engine/store/SettingsStorage.hpp"

namespace frontend {

// The folder the page mounts its persistent file system on.
inline constexpr const char* kBrowserDataDir = "/data";

class BrowserStorage final : public engine::SettingsStorage {
public:
    explicit BrowserStorage(std::unique_ptr<engine::SettingsStorage> files) : files_(std::move(files)) {}

    std::string Describe() const override { return files_->Describe(); }
    engine::LockStatus Claim(std::string& why) override { return files_->Claim(why); }
    engine::ReadStatus Load(std::string& text, std::string& why) override { return files_->Load(text, why); }
    bool Save(const std::string& text, std::string& why) override;
    bool SetAside(std::string& newName, std::string& why) override;
    bool KeepCopy(const std::string& text, const std::string& label, std::string& newName, std::string& why) override;

private:
    std::unique_ptr<engine::SettingsStorage> files_;
};

// Asks the page to copy the persistent file system to the browser's storage (queued behind a running one).
void RequestStorageSync();

}  // namespace frontend

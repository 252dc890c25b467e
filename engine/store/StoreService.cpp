// The runtime's own settings store: reached by game code through SettingsStore::Of, opened on the data
// folder by Configure. Once a frame it brings the writer thread's failures to the log, and on the frame
// that delivers quit it waits until the saves of that frame are on disk.
#include <fmt/format.h>

#include "engine/app/DateTime.hpp"
#include "engine/app/WallClock.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SaveTransfer.hpp"
#include "engine/store/SettingsStore.hpp"

namespace engine {
namespace {

class SettingsStoreSystem final : public System {
public:
    explicit SettingsStoreSystem(Runtime& runtime) : runtime_(runtime) {}

    // The quit events ran at the start of this frame, so every save of the quit path has been handed over.
    void EndOfFrame() override {
        if (runtime_.app().quitDelivered()) store.WaitForWrites();
        else store.LogFailedWrites();
    }

    SettingsStore store;

private:
    Runtime& runtime_;
};

}  // namespace

SettingsStore& SettingsStore::Of(Runtime& runtime) { return runtime.system<SettingsStoreSystem>().store; }

bool SettingsStore::Configure(Runtime& runtime, const std::string& dataDir, std::string& error) {
    // Exports and imports go through the data folder; a store in memory has none to offer.
    SaveTransfer::Of(runtime).SetPort(dataDir.empty() ? nullptr : MakeFolderTransferPort(runtime, dataDir));
    if (dataDir.empty()) return Of(runtime).Open(nullptr);
    auto stamp = [&runtime] {
        CivilDateTime c = CivilFromTicks(WallClock::Of(runtime).Now().ticks);
        return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
    };
    return Of(runtime).Open(std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), dataDir, stamp),
                            SaveMode::WriterThread, &error);
}

}  // namespace engine

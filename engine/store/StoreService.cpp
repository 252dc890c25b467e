// The runtime's own settings store: reached by game code through SettingsStore::Of, opened on the data
// folder by Install. Once a frame it brings the writer thread's failures to the log, and on the frame
// that delivers quit it waits until the saves of that frame are on disk.
#include <fmt/format.h>

#include "engine/app/DateTime.hpp"
#include "engine/app/WallClock.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"

namespace engine {
namespace {

class SettingsStoreSystem final : public System {
public:
    static constexpr const char* kName = "SettingsStore";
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

bool SettingsStore::Install(Runtime& runtime, std::string& error) {
    SettingsStore& store = runtime.AddSystem<SettingsStoreSystem>().store;
    const RuntimeConfig& config = runtime.config();
    if (config.dataDir.empty()) return store.Open(nullptr);
    auto stamp = [&runtime] {
        CivilDateTime c = CivilFromTicks(WallClock::Of(runtime).Now().ticks);
        return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", c.year, c.month, c.day, c.hour, c.minute, c.second);
    };
    std::unique_ptr<SettingsStorage> storage =
        std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), config.dataDir, stamp);
    if (config.wrapStorage) storage = config.wrapStorage(std::move(storage));
    return store.Open(std::move(storage), SaveMode::WriterThread, &error);
}

}  // namespace engine

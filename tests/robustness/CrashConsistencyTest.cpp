// The settings store's replace under power loss: every step of three saves in a row is recorded, and
// after each step a crash is simulated with each kind of damage to what was not yet synced. Every crash
// must load, without a set-aside file, as a complete save: the last one that reported success, or the
// one in progress. The same check run over a replace that skips its file sync must catch it, so a pass
// here means something.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/app/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/engine/store/FakeDisk.hpp"
#include "tests/robustness/support/CrashImage.hpp"
#include "tests/robustness/support/SaveSet.hpp"

namespace robust {
namespace {

const char* const kFolder = "/data";

// What a run of saves did: the steps, and after how many of them each save returned.
struct SaveRun {
    DiskImage before;
    std::vector<FileStep> steps;
    std::vector<std::size_t> savedAfter;  // steps taken when save i (generation first + i) returned true
    int firstGeneration = 1;
};

using LayerWrap = std::function<std::unique_ptr<engine::FileLayer>(std::unique_ptr<engine::FileLayer>)>;

std::unique_ptr<engine::SettingsStorage> StorageOn(std::unique_ptr<engine::FileLayer> layer) {
    return std::make_unique<engine::FileSettingsStorage>(std::move(layer), kFolder, [] { return std::string("crash"); });
}

// Saves `count` generations after `oldGeneration` (0: an empty disk) over a fake disk, recording each step.
SaveRun RecordSaves(int oldGeneration, int count, const std::vector<std::string>& keys, const LayerWrap& wrap = {}) {
    engine::test::FakeDisk disk;
    SaveRun run;
    run.firstGeneration = oldGeneration + 1;
    if (oldGeneration > 0) {
        engine::SettingsStore old(StorageOn(disk.Layer()));
        WriteSaveSet(old, oldGeneration, keys);
        EXPECT_TRUE(old.Flush());
        for (const auto& [path, file] : disk.files) run.before[path] = file.data;
    }
    auto recording = std::make_unique<RecordingFileLayer>(disk.Layer(), run.steps);
    engine::SettingsStore store(StorageOn(wrap ? wrap(std::move(recording)) : std::move(recording)));
    for (int i = 0; i < count; ++i) {
        WriteSaveSet(store, run.firstGeneration + i, keys);
        EXPECT_TRUE(store.Flush());
        run.savedAfter.push_back(run.steps.size());
    }
    return run;
}

// The generation a disk image loads as (-1 for anything but a complete save), and any log line.
int LoadFresh(const DiskImage& image, std::string& logLine, const std::vector<std::string>& keys) {
    engine::test::FakeDisk disk;
    disk.folders.insert(kFolder);
    for (const auto& [path, data] : image) disk.files[path] = {data, true};
    engine::LogCapture log;
    engine::SettingsStore store(StorageOn(disk.Layer()));
    logLine = log.lines().empty() ? "" : log.lines()[0];
    return logLine.empty() ? GenerationOf(store.entries(), keys) : -1;
}

struct CrashTally {
    int crashes = 0;
    std::vector<std::string> faults;
    // Loading depends on the settings file alone (a temporary file is never read), and many crashes
    // leave the same one: each distinct file is loaded once.
    std::map<std::optional<std::string>, std::pair<int, std::string>> loads;
    std::set<std::size_t> images;  // hashes of the whole disks left behind
};

std::size_t HashOf(const DiskImage& image) {
    std::string all;
    for (const auto& [path, data] : image) all += path + '\0' + data + '\0';
    return std::hash<std::string>()(all);
}

int Load(const DiskImage& image, std::string& logLine, const std::vector<std::string>& keys, CrashTally& tally) {
    auto it = image.find(std::string(kFolder) + "/" + engine::FileSettingsStorage::kFileName);
    std::optional<std::string> file;
    if (it != image.end()) file = it->second;
    auto known = tally.loads.find(file);
    if (known == tally.loads.end()) {
        std::string line;
        int generation = LoadFresh(image, line, keys);
        known = tally.loads.emplace(file, std::make_pair(generation, line)).first;
    }
    logLine = known->second.second;
    return known->second.first;
}

// Crashes after every step of `run` with every damage, `seeds` times for the damages that draw.
void CrashEverywhere(const SaveRun& run, int oldGeneration, int seeds, const std::vector<std::string>& keys, CrashTally& tally) {
    for (std::size_t count = 0; count <= run.steps.size(); ++count) {
        // The saves that had returned by then: the last of them must survive; the next may have.
        int done = 0;
        while (done < static_cast<int>(run.savedAfter.size()) && run.savedAfter[static_cast<std::size_t>(done)] <= count) ++done;
        int lastDone = done == 0 ? oldGeneration : run.firstGeneration + done - 1;
        bool inProgress = done < static_cast<int>(run.savedAfter.size()) &&
                          count > (done == 0 ? 0 : run.savedAfter[static_cast<std::size_t>(done - 1)]);
        for (Damage damage : kAllDamages) {
            bool draws = damage != Damage::Dropped && damage != Damage::Kept && damage != Damage::LostRename &&
                         damage != Damage::NamesOnly;
            for (int seed = 0; seed < (draws ? seeds : 1); ++seed) {
                ++tally.crashes;
                DiskImage image = ImageAfterCrash(run.before, run.steps, count, damage, static_cast<std::uint64_t>(seed) * 7919 + count);
                tally.images.insert(HashOf(image));
                std::string logLine;
                int generation = Load(image, logLine, keys, tally);
                if (generation == lastDone || (inProgress && generation == lastDone + 1)) continue;
                if (tally.faults.size() < 5)
                    tally.faults.push_back("after step " + std::to_string(count) + " (" +
                                           (count ? run.steps[count - 1].path : std::string("none")) + "), " + DamageName(damage) +
                                           ", seed " + std::to_string(seed) + ": loaded " + std::to_string(generation) +
                                           " where " + std::to_string(lastDone) + (inProgress ? " or the next" : "") +
                                           " was due" + (logLine.empty() ? "" : " (" + logLine + ")"));
                else tally.faults.back() = "... and more";
            }
        }
    }
}

TEST(CrashConsistency, TenThousandCrashesEachLoadAsTheOldOrTheNewSave) {
    const std::vector<std::string> keys = ActivityKeys();
    CrashTally tally;
    // The first save of a new player, then a second and a third; and three saves over an old store.
    for (int oldGeneration : {0, 41}) {
        SCOPED_TRACE(oldGeneration ? "over an old save" : "from an empty disk");
        SaveRun run = RecordSaves(oldGeneration, 3, keys);
        ASSERT_EQ(run.steps.size(), 15u) << "each save: folders, write, sync, rename, folder sync";
        CrashEverywhere(run, oldGeneration, 80, keys, tally);
    }
    EXPECT_GE(tally.crashes, 10000);
    // The damage is varied (it falls on the temporary file, which a sound replace never loads).
    EXPECT_GT(tally.images.size(), 400u);
    EXPECT_TRUE(tally.faults.empty()) << ::testing::PrintToString(tally.faults);
    RecordProperty("simulatedCrashes", tally.crashes);
    RecordProperty("distinctDisks", static_cast<int>(tally.images.size()));
}

// Claims each file sync went through without asking the disk: the classic lost-data bug of a replace.
class SkipSyncLayer final : public engine::FileLayer {
public:
    explicit SkipSyncLayer(std::unique_ptr<engine::FileLayer> inner) : inner_(std::move(inner)) {}
    engine::ReadStatus ReadFile(const std::string& p, std::string& out, std::string& why) override { return inner_->ReadFile(p, out, why); }
    bool Exists(const std::string& p) override { return inner_->Exists(p); }
    bool CreateFolders(const std::string& p, std::string& why) override { return inner_->CreateFolders(p, why); }
    bool WriteFile(const std::string& p, const std::string& d, std::string& why) override { return inner_->WriteFile(p, d, why); }
    bool SyncFile(const std::string&, std::string&) override { return true; }
    bool Rename(const std::string& f, const std::string& t, std::string& why) override { return inner_->Rename(f, t, why); }
    bool SyncFolder(const std::string& p, std::string& why) override { return inner_->SyncFolder(p, why); }
    bool RemoveFile(const std::string& p, std::string& why) override { return inner_->RemoveFile(p, why); }

private:
    std::unique_ptr<engine::FileLayer> inner_;
};

TEST(CrashConsistency, TheCrashModelCatchesAReplaceThatSkipsItsSync) {
    const std::vector<std::string> keys = ActivityKeys();
    SaveRun run = RecordSaves(41, 1, keys, [](std::unique_ptr<engine::FileLayer> inner) {
        return std::make_unique<SkipSyncLayer>(std::move(inner));
    });
    CrashTally tally;
    CrashEverywhere(run, 41, 4, keys, tally);
    EXPECT_FALSE(tally.faults.empty()) << "a replace without its sync went unnoticed";
}

}  // namespace
}  // namespace robust

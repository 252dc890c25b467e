// The settings store's replace under power loss: every step of three saves in a row (and of a burst of
// flushes), made by the store's writer thread, is recorded, and after each step a crash is simulated with
// each kind of damage to what was not yet synced. Every crash must load, without a set-aside file, as a
// complete save: the last one whose replace was complete, or the one in progress. The same check run over a replace that skips its file sync must catch it, so a pass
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

// What a run of saves did: the steps, and the replaces among them in the order they ran.
struct Replace {
    int generation;       // of the text written
    std::size_t endStep;  // steps taken when it was complete (its folder sync)
};
struct SaveRun {
    DiskImage before;
    std::vector<FileStep> steps;
    std::vector<Replace> replaces;
};

using LayerWrap = std::function<std::unique_ptr<engine::FileLayer>(std::unique_ptr<engine::FileLayer>)>;

std::unique_ptr<engine::SettingsStorage> StorageOn(std::unique_ptr<engine::FileLayer> layer) {
    return std::make_unique<engine::FileSettingsStorage>(std::move(layer), kFolder, [] { return std::string("crash"); });
}

// Each replace is a write of the temporary file up to the folder sync that makes its rename durable.
std::vector<Replace> ReplacesIn(const std::vector<FileStep>& steps, const std::vector<std::string>& keys) {
    std::vector<Replace> replaces;
    int writing = -1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].kind == FileStep::Kind::Write) {
            engine::SettingEntries entries;
            std::string why;
            writing = engine::SettingsFromText(steps[i].data, entries, why) ? GenerationOf(entries, keys) : -1;
        } else if (steps[i].kind == FileStep::Kind::SyncFolder) {
            replaces.push_back({writing, i + 1});
        }
    }
    return replaces;
}

enum class Flushes {
    OneByOne,  // each flush waited for until on disk, as the quit path does
    Burst,     // flushes one after another while the writer works, as focus loss and pause may come
};

// Saves `count` generations after `oldGeneration` (0: an empty disk) over a fake disk, recording each step,
// through the writer thread.
SaveRun RecordSaves(int oldGeneration, int count, const std::vector<std::string>& keys, Flushes flushes,
                    const LayerWrap& wrap = {}) {
    engine::test::FakeDisk disk;
    SaveRun run;
    if (oldGeneration > 0) {
        engine::SettingsStore old(StorageOn(disk.Layer()));
        WriteSaveSet(old, oldGeneration, keys);
        EXPECT_TRUE(old.Flush());
        for (const auto& [path, file] : disk.files) run.before[path] = file.data;
    }
    auto recording = std::make_unique<RecordingFileLayer>(disk.Layer(), run.steps);
    // Syncs as slow as a phone's flash, so that a burst outruns the writer and newer texts replace waiting ones.
    if (flushes == Flushes::Burst) recording->SlowSyncs(std::chrono::milliseconds(20));
    {
        engine::SettingsStore store(StorageOn(wrap ? wrap(std::move(recording)) : std::move(recording)),
                                    engine::SaveMode::WriterThread);
        EXPECT_EQ(store.mode(), engine::SaveMode::WriterThread);
        for (int i = 1; i <= count; ++i) {
            WriteSaveSet(store, oldGeneration + i, keys);
            EXPECT_TRUE(store.Flush());
            if (flushes == Flushes::OneByOne) {
                EXPECT_TRUE(store.WaitForWrites());
            }
        }
        EXPECT_TRUE(store.WaitForWrites());
    }
    run.replaces = ReplacesIn(run.steps, keys);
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
        // The last replace complete by then must survive; the next one, if it had begun, may have.
        std::size_t done = 0;
        while (done < run.replaces.size() && run.replaces[done].endStep <= count) ++done;
        int lastDone = done == 0 ? oldGeneration : run.replaces[done - 1].generation;
        std::size_t lastEnd = done == 0 ? 0 : run.replaces[done - 1].endStep;
        int inProgress = done < run.replaces.size() && count > lastEnd ? run.replaces[done].generation : -2;
        for (Damage damage : kAllDamages) {
            bool draws = damage != Damage::Dropped && damage != Damage::Kept && damage != Damage::LostRename &&
                         damage != Damage::NamesOnly;
            for (int seed = 0; seed < (draws ? seeds : 1); ++seed) {
                ++tally.crashes;
                DiskImage image = ImageAfterCrash(run.before, run.steps, count, damage, static_cast<std::uint64_t>(seed) * 7919 + count);
                tally.images.insert(HashOf(image));
                std::string logLine;
                int generation = Load(image, logLine, keys, tally);
                if (generation == lastDone || generation == inProgress) continue;
                if (tally.faults.size() < 5)
                    tally.faults.push_back("after step " + std::to_string(count) + " (" +
                                           (count ? run.steps[count - 1].path : std::string("none")) + "), " + DamageName(damage) +
                                           ", seed " + std::to_string(seed) + ": loaded " + std::to_string(generation) +
                                           " where " + std::to_string(lastDone) +
                                           (inProgress >= 0 ? " or " + std::to_string(inProgress) : std::string()) +
                                           " was due" + (logLine.empty() ? "" : " (" + logLine + ")"));
                else tally.faults.back() = "... and more";
            }
        }
    }
}

// Saves land in the order they were made, never overtaking, and the last one always lands.
void ExpectInOrderEndingWith(const SaveRun& run, int oldGeneration, int last) {
    int previous = oldGeneration;
    for (const Replace& r : run.replaces) {
        EXPECT_GT(r.generation, previous) << "a save overtook a newer one";
        previous = r.generation;
    }
    EXPECT_EQ(previous, last) << "the last save did not land";
}

TEST(CrashConsistency, TenThousandCrashesEachLoadAsTheOldOrTheNewSave) {
    const std::vector<std::string> keys = ActivityKeys();
    CrashTally tally;
    int burstReplaces = 0;
    // The first save of a new player, then a second and a third; and three saves over an old store.
    for (int oldGeneration : {0, 41}) {
        SCOPED_TRACE(oldGeneration ? "over an old save" : "from an empty disk");
        SaveRun run = RecordSaves(oldGeneration, 3, keys, Flushes::OneByOne);
        ASSERT_EQ(run.steps.size(), 15u) << "each save: folders, write, sync, rename, folder sync";
        ExpectInOrderEndingWith(run, oldGeneration, oldGeneration + 3);
        CrashEverywhere(run, oldGeneration, 80, keys, tally);
    }
    // Six flushes in a burst: the writer skips the ones a newer flush replaced while they waited.
    for (int oldGeneration : {0, 41}) {
        SCOPED_TRACE(oldGeneration ? "a burst over an old save" : "a burst from an empty disk");
        SaveRun run = RecordSaves(oldGeneration, 6, keys, Flushes::Burst);
        ExpectInOrderEndingWith(run, oldGeneration, oldGeneration + 6);
        CrashEverywhere(run, oldGeneration, 10, keys, tally);
        burstReplaces += static_cast<int>(run.replaces.size());
    }
    EXPECT_LT(burstReplaces, 12) << "no flush of a burst was replaced while waiting, so the writer's slot went untested";
    EXPECT_GE(tally.crashes, 10000);
    // The damage is varied (it falls on the temporary file, which a sound replace never loads).
    EXPECT_GT(tally.images.size(), 400u);
    EXPECT_TRUE(tally.faults.empty()) << ::testing::PrintToString(tally.faults);
    RecordProperty("simulatedCrashes", tally.crashes);
    RecordProperty("distinctDisks", static_cast<int>(tally.images.size()));
    RecordProperty("burstReplaces", burstReplaces);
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
    SaveRun run = RecordSaves(41, 1, keys, Flushes::OneByOne, [](std::unique_ptr<engine::FileLayer> inner) {
        return std::make_unique<SkipSyncLayer>(std::move(inner));
    });
    CrashTally tally;
    CrashEverywhere(run, 41, 4, keys, tally);
    EXPECT_FALSE(tally.faults.empty()) << "a replace without its sync went unnoticed";
}

}  // namespace
}  // namespace robust

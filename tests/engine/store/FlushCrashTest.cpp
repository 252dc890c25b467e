// A flush that fails, or a crash or power loss at any of its steps, must leave a store that loads as
// exactly the old values or exactly the new ones.
#include <gtest/gtest.h>

#include "engine/app/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/engine/store/FakeDisk.hpp"

namespace engine {
namespace {

using test::FakeDisk;
using Fault = FakeDisk::Fault;

// Runs a settings store over a FakeDisk, breaks one flush at a chosen step, then opens a second
// store on the same disk and compares what it loads with the old and new values. Each call of On
// makes a new storage, while the files live in the disk, so a reload sees just what survived. A
// clean flush is measured first, and its step count sets how many places the faults are tried at.
std::unique_ptr<SettingsStorage> On(FakeDisk& disk) {
    return std::make_unique<FileSettingsStorage>(disk.Layer(), "/data", [] { return "stamp"; });
}

void FillOld(SettingsStore& store) {
    store.SetInt("ScoreKinomi", 3);
    store.SetFloat("Hp", 42.5f);
    store.SetString("OfflineTimeMnager01SaveKey", R"({"dateTimeString":"-8584035949254775808"})");
}

// Covers the kinds of change a save can hold: two values overwritten, one key removed and one
// added with a name and value outside ASCII. On a first save the removed key was never there.
void MakeNew(SettingsStore& store) {
    store.SetInt("ScoreKinomi", 4);
    store.SetFloat("Hp", 37.9f);
    store.DeleteKey("OfflineTimeMnager01SaveKey");
    store.SetString("体力", "満タン");
}

// The expected values go through a store with no storage, so they meet the same setters as the
// saved ones, and a float such as 37.9f is compared in the form the store keeps.
SettingEntries Expected(void (*fill)(SettingsStore&), void (*change)(SettingsStore&) = nullptr) {
    SettingsStore memory;
    if (fill) fill(memory);
    if (change) change(memory);
    return memory.entries();
}

// The disk as a previous run left it: the old store saved and synced, or nothing at all.
void Prepare(FakeDisk& disk, bool withOldFile) {
    if (!withOldFile) return;
    SettingsStore store(On(disk));
    FillOld(store);
    ASSERT_TRUE(store.Flush());
    // Forgets the steps of this first save, so that a later count holds only the flush under test.
    disk.steps.clear();
}

int StepsOfACleanFlush(bool withOldFile) {
    FakeDisk disk;
    Prepare(disk, withOldFile);
    SettingsStore store(On(disk));
    MakeNew(store);
    EXPECT_TRUE(store.Flush());
    return static_cast<int>(disk.steps.size());
}

TEST(FlushCrash, TheStepsOfAFlushAreWriteSyncRenameSyncFolder) {
    FakeDisk disk;
    auto storage = std::make_unique<FileSettingsStorage>(disk.Layer(), "/data", [] { return "stamp"; });
    // The path has to be read before the storage is moved into the store.
    const std::string temp = storage->temporaryPath();
    EXPECT_EQ(temp.rfind("/data/settings.json.tmp-", 0), 0u) << temp;
    SettingsStore store(std::move(storage));
    MakeNew(store);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(disk.steps, (std::vector<std::string>{"folders /data", "write " + temp, "sync " + temp,
                                                    "rename " + temp + " /data/settings.json", "syncfolder /data"}));
    // Nothing changed: no step at all.
    ASSERT_TRUE(store.Flush());
    // The list was not cleared in between, so five is still the first flush's count.
    EXPECT_EQ(disk.steps.size(), 5u);
}

TEST(FlushCrash, EveryStepFailingOrCrashingLeavesTheOldOrTheNewStore) {
    const struct {
        Fault fault;
        bool powerLoss;
        const char* name;
    } modes[] = {
        {Fault::Fail, false, "step fails"},
        {Fault::Fail, true, "step fails, then power loss"},
        {Fault::Crash, false, "process dies at the step"},
        {Fault::Crash, true, "process dies at the step, then power loss"},
        {Fault::TornWrite, true, "half written, then power loss"},
        {Fault::None, true, "power loss right after the flush"},
    };
    for (bool withOldFile : {true, false}) {
        const SettingEntries oldValues = withOldFile ? Expected(FillOld) : SettingEntries{};
        const SettingEntries newValues = Expected(withOldFile ? FillOld : nullptr, MakeNew);
        int steps = StepsOfACleanFlush(withOldFile);
        // Both starting states must take the same five steps, so `at` means the same in each: 0
        // folders, 1 write, 2 sync, 3 rename, 4 folder sync.
        ASSERT_EQ(steps, 5);
        for (const auto& mode : modes) {
            for (int at = 0; at < steps; ++at) {
                SCOPED_TRACE(std::string(mode.name) + " at step " + std::to_string(at) +
                             (withOldFile ? ", over an old file" : ", first save"));
                FakeDisk disk;
                Prepare(disk, withOldFile);
                LogCapture log;
                bool flushed;
                {
                    SettingsStore store(On(disk));
                    ASSERT_TRUE(SameSettings(store.entries(), oldValues));
                    MakeNew(store);
                    // Armed only now because FaultAt counts from the steps already taken: `at` 0
                    // is then the flush's first step, not one made while the store was opened.
                    // TornWrite leaves half a file only at step 1; at the others it acts as a
                    // crash.
                    if (mode.fault != Fault::None) disk.FaultAt(at, mode.fault);
                    flushed = store.Flush();
                    if (mode.fault == Fault::Fail) {
                        // The game goes on with the new values; the next flush gets them to disk.
                        EXPECT_EQ(log.lines().size(), 1u);
                        EXPECT_TRUE(SameSettings(store.entries(), newValues));
                        if (!mode.powerLoss) {
                            disk.ClearFault();
                            EXPECT_TRUE(store.Flush());
                        }
                    }
                }
                // Runs after the block has closed the store, so a crashed disk stays dead until
                // then and nothing late can reach it. With a fault at step 4 the rename was done
                // but not synced, so power loss undoes it and the old values return.
                if (mode.powerLoss) disk.PowerLoss();
                // Brings a crashed disk back for the reload when there was no power loss.
                disk.ClearFault();
                // Drops the failed flush's own line, so the check below sees only what the reload
                // says.
                log.Clear();
                SettingsStore reloaded(On(disk));
                EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
                bool isOld = SameSettings(reloaded.entries(), oldValues);
                bool isNew = SameSettings(reloaded.entries(), newValues);
                EXPECT_TRUE(isOld || isNew);
                // A flush that reported success is on disk, whatever happens after it.
                if (flushed) {
                    EXPECT_TRUE(isNew);
                }
                if (mode.fault == Fault::Fail && !mode.powerLoss) {
                    EXPECT_TRUE(isNew);
                }
                // With no fault armed `at` changes nothing, so one pass is enough.
                if (mode.fault == Fault::None) break;
            }
        }
    }
}

}  // namespace
}  // namespace engine

// A full disk (ENOSPC) or a failing one (EIO) at each step of a save, on real files, with the replace on
// the writer thread and on the caller's: the save reports failure and logs the error with the file, the
// player's previous save still loads, no half-written temporary file is left behind, and the next save,
// once the disk is well again, succeeds, even with nothing changed in between.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "engine/app/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/engine/store/TempFolder.hpp"
#include "tests/robustness/support/RecordingFileLayer.hpp"
#include "tests/robustness/support/SaveSet.hpp"

namespace robust {
namespace {

std::unique_ptr<engine::SettingsStorage> StorageIn(const std::string& folder, std::unique_ptr<engine::FileLayer> layer) {
    return std::make_unique<engine::FileSettingsStorage>(std::move(layer), folder, [] { return std::string("fault"); });
}

int LoadGeneration(const std::string& folder, const std::vector<std::string>& keys, std::string& logLine) {
    engine::LogCapture log;
    engine::SettingsStore store(StorageIn(folder, engine::MakePosixFileLayer()));
    logLine = log.lines().empty() ? "" : log.lines()[0];
    return GenerationOf(store.entries(), keys);
}

TEST(DiskFault, AFullOrFailingDiskAtEachStepKeepsTheOldSaveAndTheNextSaveSucceeds) {
    const std::vector<std::string> keys = ActivityKeys();
    const int kSteps = 5;  // folders, write, sync, rename, folder sync
    const char* const kStepNames[] = {"folders", "write", "sync", "rename", "folder sync"};
    for (engine::SaveMode mode : {engine::SaveMode::WriterThread, engine::SaveMode::Synchronous}) {
        for (int error : {ENOSPC, EIO}) {
            for (int oldGeneration : {0, 6}) {
                for (int step = 0; step < kSteps; ++step) {
                    SCOPED_TRACE(std::string(std::strerror(error)) + " at the " + kStepNames[step] + " step" +
                                 (oldGeneration ? ", over an old save" : ", first save") +
                                 (mode == engine::SaveMode::WriterThread ? ", writer thread" : ", synchronous"));
                    const bool threaded = mode == engine::SaveMode::WriterThread;
                    engine::test::TempFolder dir;
                    if (oldGeneration) {
                        engine::SettingsStore old(StorageIn(dir.path(), engine::MakePosixFileLayer()));
                        WriteSaveSet(old, oldGeneration, keys);
                        ASSERT_TRUE(old.Flush());
                    }
                    std::vector<FileStep> steps;
                    auto layer = std::make_unique<RecordingFileLayer>(engine::MakePosixFileLayer(), steps);
                    layer->FailStep(step, error);
                    engine::LogCapture log;
                    engine::SettingsStore store(StorageIn(dir.path(), std::move(layer)), mode);
                    WriteSaveSet(store, oldGeneration + 1, keys);
                    // The writer's flush only hands the text over; the failure shows when it is waited for.
                    EXPECT_EQ(store.Flush(), threaded);
                    EXPECT_FALSE(store.WaitForWrites());
                    ASSERT_EQ(log.lines().size(), 1u);
                    EXPECT_NE(log.lines()[0].find(std::strerror(error)), std::string::npos) << log.lines()[0];
                    EXPECT_NE(log.lines()[0].find(dir.path()), std::string::npos) << log.lines()[0];

                    // Before the rename nothing of the new save is visible; after it, the new save is whole.
                    std::string loadLine;
                    int loaded = LoadGeneration(dir.path(), keys, loadLine);
                    EXPECT_EQ(loadLine, "");
                    EXPECT_EQ(loaded, step < 4 ? oldGeneration : oldGeneration + 1);
                    if (step < 3) {
                        EXPECT_TRUE(engine::test::TemporaryFiles(dir.path()).empty());
                    }

                    // The fault was once; the game goes on with the values in memory and saves them next time.
                    log.Clear();
                    EXPECT_TRUE(store.Flush());
                    EXPECT_TRUE(store.WaitForWrites());
                    EXPECT_TRUE(log.lines().empty());
                    EXPECT_EQ(LoadGeneration(dir.path(), keys, loadLine), oldGeneration + 1);
                    EXPECT_EQ(loadLine, "");
                }
            }
        }
    }
}

}  // namespace
}  // namespace robust

// The runtime's store as game code reaches it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/store/SettingsStore.hpp"
#include "tests/engine/app/ZoneScope.hpp"
#include "tests/engine/store/TempFolder.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

// The flush and the second read go through two runtimes in turn, so this covers both writing the
// store to disk and loading it again.
TEST(StoreService, TheRuntimeStoreLivesInTheDataFolder) {
    test::TempFolder dir;
    RuntimeConfig config;
    config.dataDir = dir / "emberisle";  // made at the first flush
    {
        // The inner scope destroys the first harness before the second is built on the same
        // config, so the 3 read at the end has to come from the folder and not from a store still
        // in memory.
        test::Harness h({}, config);
        SettingsStore& store = SettingsStore::Of(h.runtime());
        // Both calls must give the same object: with two stores for one runtime, a value set
        // through one would be missing from the other.
        EXPECT_EQ(&store, &SettingsStore::Of(h.runtime()));
        EXPECT_TRUE(store.persistent());
        store.SetInt("Day", 3);
        ASSERT_TRUE(store.Flush());
    }
    test::Harness again({}, config);
    EXPECT_EQ(SettingsStore::Of(again.runtime()).GetInt("Day"), 3);
}

TEST(StoreService, AnEmptyDataFolderKeepsTheStoreInMemory) {
    test::Harness h;
    SettingsStore& store = SettingsStore::Of(h.runtime());
    EXPECT_FALSE(store.persistent());
    store.SetInt("Day", 3);
    // With no file behind it a flush still reports success, so game code can call it without
    // asking persistent() first.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("Day"), 3);
}

TEST(StoreService, ASetAsideFileIsNamedAfterTheGameClock) {
    // The zone is fixed because the stamp in the file name depends on it: 16:46:05 at +09:00 is
    // 07:46:05 in UTC, hence 20261223-074605.
    test::ZoneScope zone("UTC");
    test::TempFolder dir;
    test::WriteWhole(dir / "settings.json", "{broken");
    RuntimeConfig config;
    config.dataDir = dir.path();
    config.now = "2026-12-23T16:46:05+09:00";
    test::Harness h({}, config);
    EXPECT_TRUE(h.log().Contains("settings file '" + (dir / "settings.json") +
                                 "' could not be read (not valid JSON: line 1, column 2: syntax error while parsing "
                                 "object key - invalid literal; last read: '{b'; expected string literal); kept it as '" +
                                 (dir / "settings.json.unreadable-20261223-074605") + "' and started from defaults"))
        << (h.log().lines().empty() ? std::string("no log") : h.log().lines()[0]);
}

}  // namespace
}  // namespace engine

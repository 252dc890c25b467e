/*
 * Checks the settings store from the outside: values go in through the setters, reach
 * settings.json on Flush, and are read back by another store opened on the same folder. Most tests
 * use a real temporary folder, while those that need a refused rename or a folder in the file's
 * place run on a FakeDisk. The log is part of the contract, so a LogCapture is created before the
 * store whose opening is expected to write a line. A store built without a storage keeps its
 * values in memory alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "engine/app/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "tests/engine/store/FakeDisk.hpp"
#include "tests/engine/store/TempFolder.hpp"

namespace engine {
namespace {

using test::FakeDisk;
using test::ReadWhole;
using test::TempFolder;
using test::WriteWhole;

// The stamp ends up in the name of a file set aside, so a fixed one lets tests spell that name out
// in full. The lambda captures it by copy because the storage calls it after this function has
// returned.
std::unique_ptr<SettingsStorage> FileIn(const std::string& folder, std::string stamp = "20261223-074600") {
    return std::make_unique<FileSettingsStorage>(MakePosixFileLayer(), folder, [stamp] { return stamp; });
}

// Comparing bits instead of floats tells -0.0 from 0.0 and lets a NaN match itself, which == does
// not.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The inverse of Bits. It can build a NaN with a chosen sign and payload.
float FromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

TEST(SettingsStore, EveryTypeRoundTripsThroughTheFileWithJapaneseKeysAndValues) {
    TempFolder dir;
    {
        // This store is gone before the next one opens, so what the second store returns can only
        // have come from the file.
        SettingsStore store(FileIn(dir.path()));
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.SetInt("木の実の数", 42));
        EXPECT_TRUE(store.SetInt("ScoreFish", std::numeric_limits<int>::min()));
        EXPECT_TRUE(store.SetFloat("体力", 99.5f));
        // The quotes, the backslash and the line break must be escaped in the JSON text and
        // unescaped on the way back.
        EXPECT_TRUE(store.SetString("名前", "デカイトリ \"引用\" \\ 改行\n終わり"));
        // The empty string is an ordinary key, not a sign for "no key".
        EXPECT_TRUE(store.SetString("", "空のキー"));
        // The value is itself JSON text. It must come back as the same string, not be taken for a
        // nested object.
        EXPECT_TRUE(store.SetString("OnlineManager00", R"({"SaveResources":0,"SecondsToNextResourceTimer":0.0})"));
        EXPECT_TRUE(store.Flush());
    }
    SettingsStore again(FileIn(dir.path()));
    EXPECT_EQ(again.GetInt("木の実の数"), 42);
    EXPECT_EQ(again.GetInt("ScoreFish"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetFloat("体力"), 99.5f);
    EXPECT_EQ(again.GetString("名前"), "デカイトリ \"引用\" \\ 改行\n終わり");
    EXPECT_EQ(again.GetString(""), "空のキー");
    EXPECT_EQ(again.GetString("OnlineManager00"), R"({"SaveResources":0,"SecondsToNextResourceTimer":0.0})");
    // The file is readable text: the Japanese is stored as UTF-8, not escaped.
    EXPECT_NE(ReadWhole(dir / "settings.json").find("\"木の実の数\": {\n      \"int\": 42"), std::string::npos);
}

TEST(SettingsStore, FloatsComeBackBitForBit) {
    // The edges of the type: both zeros, the smallest and largest magnitudes, the infinities, and
    // NaNs that differ in sign and payload. From 16777216 (2^24) upward floats lie 2 apart, so
    // 16777218 is the very next one and shows a decimal that is rounded too early.
    std::vector<float> values = {0.1f, 37.9f, 100.0f, -0.0f, 0.0f, 1.0f / 3.0f, 16777216.0f, 16777218.0f,
                                 std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                 FromBits(0x7fc00000), FromBits(0xffc12345), FromBits(0x7f800001)};
    // The fixed seed gives the same 2000 patterns on each run, so a failure can be repeated. About
    // one pattern in 256 has all exponent bits set, which adds roughly eight more NaNs or
    // infinities.
    std::mt19937 random(1234);
    for (int i = 0; i < 2000; ++i) values.push_back(FromBits(static_cast<std::uint32_t>(random())));
    TempFolder dir;
    {
        SettingsStore store(FileIn(dir.path()));
        for (std::size_t i = 0; i < values.size(); ++i) store.SetFloat("f" + std::to_string(i), values[i]);
        ASSERT_TRUE(store.Flush());
    }
    SettingsStore again(FileIn(dir.path()));
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(Bits(again.GetFloat("f" + std::to_string(i))), Bits(values[i])) << "value " << i;
    // Ordinary values are written as the short decimal a person would write.
    std::string text = ReadWhole(dir / "settings.json");
    // The line break in the search text pins the end of the number. Widened to double, 37.9f would
    // print as 37.900001525878906 and not be found.
    EXPECT_NE(text.find("\"float\": 37.9\n"), std::string::npos);
    EXPECT_NE(text.find("\"float\": 0.1\n"), std::string::npos);
    // JSON has no number for a NaN, so its bits are stored as a hexadecimal string.
    EXPECT_NE(text.find("\"float\": \"0x7fc00000\""), std::string::npos);
}

TEST(SettingsStore, ReadingAnotherTypeGivesTheDefault) {
    SettingsStore store;
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "3");
    // Getters do not convert between types: the int 7 is not handed out as 7.0, the caller's
    // default comes back instead.
    EXPECT_EQ(store.GetFloat("i", 9.0f), 9.0f);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f"), "");
    // The text "3" would parse as a number, yet it still counts as another type and gives 5.
    EXPECT_EQ(store.GetInt("s", 5), 5);
    EXPECT_EQ(store.GetFloat("s"), 0.0f);
    EXPECT_EQ(store.GetInt("missing", 100), 100);
    // A key takes the type of its last write.
    store.SetFloat("i", 1.5f);
    // The float replaced the int 7 instead of being kept beside it, so reading an int now falls
    // back to the default.
    EXPECT_EQ(store.GetInt("i", 0), 0);
    EXPECT_EQ(store.GetFloat("i"), 1.5f);
}

TEST(SettingsStore, KeysReachTheFileOnlyOnFlushAndDeletesToo) {
    TempFolder dir;
    SettingsStore store(FileIn(dir.path()));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("a");
    store.SetInt("c", 3);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("c"));
    {
        // A second store opened at this point sees the state of the first flush: "a" is still
        // there and "c" is not, although the first store already answers otherwise.
        SettingsStore before(FileIn(dir.path()));
        EXPECT_TRUE(before.HasKey("a"));
        EXPECT_FALSE(before.HasKey("c"));
    }
    ASSERT_TRUE(store.Flush());
    {
        SettingsStore after(FileIn(dir.path()));
        EXPECT_FALSE(after.HasKey("a"));
        EXPECT_EQ(after.GetInt("b"), 2);
        EXPECT_EQ(after.GetInt("c"), 3);
    }
    // DeleteAll follows the same rule as DeleteKey: memory changes at once, and the file follows
    // on the next flush.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Flush());
    SettingsStore empty(FileIn(dir.path()));
    EXPECT_TRUE(empty.entries().empty());
    // Three flushes have run by now, and none may leave its temporary file in the folder.
    EXPECT_TRUE(test::TemporaryFiles(dir.path()).empty());
}

TEST(SettingsStore, TextThatIsNotUtf8IsRefused) {
    LogCapture log;
    SettingsStore store;
    // The check covers keys as well as values, and the calls below vary which of the two is bad.
    // The byte 0xff cannot occur anywhere in UTF-8.
    EXPECT_FALSE(store.SetString("key", "\xff\xfe"));
    EXPECT_FALSE(store.SetInt("\xc0\x80", 1));         // an overlong NUL
    EXPECT_FALSE(store.SetFloat("\xed\xa0\x80", 1));   // a UTF-16 surrogate
    EXPECT_FALSE(store.SetString("k", "\xe6\x9c"));    // cut off in the middle of a character
    // A refused call must not leave an entry behind, not even one with an empty value.
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(log.Count("settings: refused to store a key or text that is not valid UTF-8"), 4);
    // Characters beyond the 16-bit range, four bytes long in UTF-8, are valid and must pass.
    EXPECT_TRUE(store.SetString("絵文字", "🔥"));
}

// Files this build cannot read: each is kept aside unchanged and named in the log, and the game starts
// from defaults.
TEST(SettingsStore, AnUnreadableFileIsSetAsideAndNamedInTheLog) {
    // The later entries are well formed except for one broken rule each, so a check that goes
    // missing shows up as its own failing case. 2147483648 is one above the largest int, 1e39 lies
    // beyond the float maximum of about 3.4e38, and "0x12" is shorter than the eight digits a
    // stored bit pattern has.
    const char* bad[] = {
        "",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {",  // cut short
        "not json",
        "[1, 2]",
        "{\"version\": 1, \"values\": {}}",
        "{\"format\": \"emberisle settings\", \"version\": 2, \"values\": {}}",
        "{\"format\": \"emberisle settings\", \"version\": \"1\", \"values\": {}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {}, \"extra\": 0}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": []}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": 100}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"int\": 1, \"float\": 1}}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"int\": 2147483648}}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"int\": 1.5}}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"float\": 1e39}}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"float\": \"0x12\"}}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"string\": 5}}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"double\": 5}}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"\xff\": {\"int\": 1}}}",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // A new folder for each text keeps the names set aside from colliding, which would add a
        // suffix to the expected name.
        TempFolder dir;
        WriteWhole(dir / "settings.json", text);
        LogCapture log;
        SettingsStore store(FileIn(dir.path()));
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        std::string aside = dir / "settings.json.unreadable-20261223-074600";
        // rfind with position 0 tests for a prefix. The reason in the parentheses differs from
        // case to case, so only the text before and after it is compared.
        EXPECT_EQ(line.rfind("settings file '" + (dir / "settings.json") + "' could not be read (", 0), 0u) << line;
        EXPECT_NE(line.find("); kept it as '" + aside + "' and started from defaults"), std::string::npos) << line;
        EXPECT_EQ(ReadWhole(aside), text);
        EXPECT_TRUE(store.entries().empty());
        EXPECT_TRUE(store.persistent());
        // The next save writes a fresh file beside the one set aside.
        store.SetInt("Hp", 1);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(SettingsStore(FileIn(dir.path())).GetInt("Hp"), 1);
        EXPECT_EQ(ReadWhole(aside), text);
    }
}

TEST(SettingsStore, ASecondUnreadableFileOfTheSameMinuteGetsItsOwnName) {
    TempFolder dir;
    LogCapture log;
    WriteWhole(dir / "settings.json", "first");
    // This temporary store moves "first" aside and is destroyed at the end of the statement,
    // leaving the path free for "second".
    SettingsStore(FileIn(dir.path()));
    WriteWhole(dir / "settings.json", "second");
    SettingsStore store(FileIn(dir.path()));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(ReadWhole(dir / "settings.json.unreadable-20261223-074600"), "first");
    // Both files ask for the same stamp. The later one gets "-2", so the earlier one is not
    // overwritten.
    EXPECT_EQ(ReadWhole(dir / "settings.json.unreadable-20261223-074600-2"), "second");
}

TEST(SettingsStore, AFolderThatCannotBeWrittenKeepsTheGameRunningInMemory) {
    TempFolder dir;
    WriteWhole(dir / "plain-file", "x");
    LogCapture log;
    SettingsStore store(FileIn(dir / "plain-file/emberisle"));  // a folder cannot be made under a file
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("settings: the data folder cannot be locked (cannot create the folder '", 0), 0u)
        << log.lines()[0];
    // Drops the line from opening, so that the count below covers the flushes alone.
    log.Clear();
    store.SetInt("ScoreKinomi", 3);
    EXPECT_FALSE(store.Flush());
    // Nothing changed since the failed flush, yet the values are still unsaved, so this call must
    // try again and report failure too.
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(log.lines().size(), 2u);  // one line per failed flush
    EXPECT_EQ(log.lines()[0].rfind("settings not saved to '" + (dir / "plain-file/emberisle/settings.json") + "': ", 0),
              0u)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("the game goes on with them in memory"), std::string::npos);
    EXPECT_EQ(store.GetInt("ScoreKinomi"), 3);
}

TEST(SettingsStore, DataThatCanNeitherBeReadNorSetAsideIsNeverOverwritten) {
    FakeDisk disk;
    disk.files["/data/settings.json"] = {"garbage", true};
    // The file can be read but is not valid settings text, and this makes the rename that would
    // set it aside fail.
    disk.refuseRenameFrom = "/data/settings.json";
    LogCapture log;
    SettingsStore store(std::make_unique<FileSettingsStorage>(disk.Layer(), "/data", [] { return "stamp"; }));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("nor set aside (read-only name); the game runs from defaults and will not write over it"),
              std::string::npos)
        << log.lines()[0];
    // With the old data still in place the store gives up its file, and the flush below has to
    // fail instead of replacing the garbage.
    EXPECT_FALSE(store.persistent());
    store.SetInt("Hp", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(disk.files["/data/settings.json"].data, "garbage");
    EXPECT_EQ(store.GetInt("Hp"), 1);
}

TEST(SettingsStore, AFileThatCannotBeReadAtAllIsSetAsideToo) {
    FakeDisk disk;
    // Here the read itself fails, before any text could be parsed. The rename still works, so the
    // outcome is the same as for bad text.
    disk.folders.insert("/data/settings.json");  // a folder where the file should be
    LogCapture log;
    SettingsStore store(std::make_unique<FileSettingsStorage>(disk.Layer(), "/data", [] { return "stamp"; }));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("('/data/settings.json' is a folder)"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("kept it as '/data/settings.json.unreadable-stamp'"), std::string::npos);
}

TEST(SettingsStore, AMemoryStoreFlushesWithoutAFile) {
    SettingsStore store;
    EXPECT_FALSE(store.persistent());
    store.SetInt("a", 1);
    // With no storage there is nothing that can fail, so Flush reports success. Callers who need
    // to know whether values outlive the process must ask persistent().
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(store.GetInt("a"), 1);
}

}  // namespace
}  // namespace engine

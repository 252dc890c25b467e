// Taking a save out and bringing it back through the settings menu of the island, as a player does on the
// desktop: the two buttons, the file in the data folder, what the menu says, and what the game then holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <string>

#include "engine/store/SettingsFormat.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameTypes.hpp"
#include "game/core/Counter.hpp"
#include "tests/engine/store/TempFolder.hpp"
#include "tests/support/Harness.hpp"

namespace {

using engine::test::Harness;
using engine::test::ReadWhole;
using engine::test::WriteWhole;

// The clock and seed are fixed so runs repeat. The date set here comes back as 20261223 in the
// name of the save kept aside, which the import test checks.
engine::RuntimeConfig Island(const std::string& dataDir) {
    engine::RuntimeConfig config;
    config.contentDir = EMBERISLE_CONTENT_DIR;
    config.generatedDir = EMBERISLE_GENERATED_DIR;
    config.dataDir = dataDir;
    config.now = "2026-12-23T20:00:00+09:00";
    config.seed = 2;
    return config;
}

const char* kRefused = "この ファイルは よみこめません。\nいまの セーブは そのままです";

// Each test gets its own folder and its own running game. The order of the members matters: `dir`
// is built before `h`, whose config takes its path, and is destroyed after it, so the folder
// outlasts the game using it.
struct SaveTransfer : ::testing::Test {
    engine::test::TempFolder dir;
    Harness h{game::RegisterAllTypes, Island(dir.path())};
    std::string exported = dir / "emberisle-save.json";

    void SetUp() override {
        ASSERT_TRUE(h.LoadFile("campfire"));
        h.Frame();
    }
    // Looked up at each call rather than held, because an import restarts the scene and a kept
    // reference could point into the old one.
    game::Counter& counter() { return *h.Get<game::Counter>("Game/Counter"); }
    std::string Message() { return h.Get<engine::Text>("UI/SettingsMenu/SaveMessage")->GetText(); }
    // Opens the settings menu and taps one of its save buttons.
    void Tap(const char* button) {
        // Input times are absolute, so they count from the present moment: with t = 2 the menu
        // entry is tapped at 2.1, the button at 3, and play runs to 3.3. That leaves 0.9 s for the
        // menu to open and 0.3 s for the button to act.
        double t = h.now();
        h.Input(fmt::format("{} tap UI/MenuBar/Entries/SettingsEntry\n{} tap UI/SettingsMenu/{}", t + 0.1, t + 1, button));
        h.RunUntil(t + 1.3);
    }
    // The saved state logs this each time a scene starts.
    int Starts() {
        // Counts whole lines since the log was last cleared, so a test that wants only the
        // restarts of an import clears the log first.
        int n = 0;
        for (const auto& line : h.log().lines()) n += line == "ロード";
        return n;
    }
    std::vector<std::string> KeptAside() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".before-import-") != std::string::npos) names.push_back(e.path().string());
        return names;
    }
};

TEST_F(SaveTransfer, ExportWritesTheProgressOfThisMomentAndSaysWhere) {
    counter().scoreKinomi = 7;  // not yet in the store: the export's save set puts it there
    Tap("SaveExport");
    EXPECT_EQ(Message(), "セーブを かきだしました\n" + exported);
    engine::SettingEntries file;
    std::string why;
    ASSERT_TRUE(engine::SettingsFromText(ReadWhole(exported), file, why)) << why;
    EXPECT_EQ(std::get<int>(file.at("ScoreKinomi")), 7);
    EXPECT_EQ(file.count("OfflineTimeMnager01SaveKey"), 0u);  // written only on leaving
    EXPECT_EQ(file.count("Hp"), 1u);
}

TEST_F(SaveTransfer, ADamagedOrForeignFileIsRefusedAndChangesNothing) {
    // Each text fails for a different reason, among them a foreign format name, an unknown
    // version, words where an int belongs and bytes that are no JSON.
    const std::string files[] = {
        "",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"float\": 3}",  // cut short
        "{\"format\": \"another game\", \"version\": 1, \"values\": {}}",
        "{\"format\": \"emberisle settings\", \"version\": 2, \"values\": {}}",
        "{\"format\": \"emberisle settings\", \"version\": 1, \"values\": {\"Hp\": {\"int\": \"lots\"}}}",
        "\x89PNG\r\n\x1a\n",
    };
    // Set only in memory and never stored, so finding 9 after each refusal shows that the running
    // scene was left alone.
    counter().scoreKinomi = 9;
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        WriteWhole(exported, text);
        h.log().Clear();
        Tap("SaveImport");
        EXPECT_EQ(Message(), kRefused);
        EXPECT_EQ(Starts(), 0) << "the scene restarted";
        EXPECT_EQ(counter().scoreKinomi, 9);
        EXPECT_TRUE(KeptAside().empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));  // not even a save set ran
        EXPECT_EQ(ReadWhole(exported), text);
        EXPECT_FALSE(h.log().Contains("save import: applied"));
    }
    // A missing file gets its own message with the path, not the refusal.
    std::filesystem::remove(exported);
    Tap("SaveImport");
    EXPECT_EQ(Message(), "よみこむ ファイルが ありません\n" + exported);
}

TEST_F(SaveTransfer, ImportKeepsTheCurrentSaveAsideAndRestartsFromTheFile) {
    // One count rises after the export and the other falls, so neither keeping the larger nor the
    // smaller value could pass for a real import.
    counter().scoreKinomi = 7;
    counter().scoreFish = 2;
    Tap("SaveExport");
    ASSERT_TRUE(std::filesystem::exists(exported));
    // Later, elsewhere: more nuts, fewer fish.
    counter().scoreKinomi = 40;
    counter().scoreFish = 0;
    h.log().Clear();
    Tap("SaveImport");
    h.Frame();
    EXPECT_TRUE(h.log().Contains("セーブを読み込んだ: " + exported));
    EXPECT_EQ(Starts(), 1) << "the scene did not restart";
    EXPECT_EQ(counter().scoreKinomi, 7);
    EXPECT_EQ(counter().scoreFish, 2);

    std::vector<std::string> aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    // `rfind` from position 0 returning 0 means the path starts with this prefix; what follows the
    // date is left open.
    EXPECT_EQ(aside[0].rfind(dir / "settings.json.before-import-20261223-", 0), 0u) << aside[0];
    EXPECT_TRUE(h.log().Contains("save import: applied; the save before it is kept as '" + aside[0] + "'"));
    engine::SettingEntries kept, saved;
    std::string why;
    ASSERT_TRUE(engine::SettingsFromText(ReadWhole(aside[0]), kept, why)) << why;
    // The 40 existed only in the running game, so the import has to store the current progress
    // before setting the save aside.
    EXPECT_EQ(std::get<int>(kept.at("ScoreKinomi")), 40);
    ASSERT_TRUE(engine::SettingsFromText(ReadWhole(dir / "settings.json"), saved, why)) << why;
    EXPECT_EQ(std::get<int>(saved.at("ScoreKinomi")), 7);
}

}  // namespace

// Japanese line rules in wrapped text: no closing punctuation, small kana or "ー" at a line's start, no
// opening bracket at its end. First a table of breaks worked out by hand, then every spoken line, item
// description and label of the game laid out in the width and size of every panel that shows text.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "frontend/TextLayout.hpp"
#include "frontend/Utf8.hpp"
#include "game/GameTypes.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"
#include "tests/frontend/support/GameScene.hpp"
#include "tests/frontend/support/JapaneseFont.hpp"
#include "tests/support/Harness.hpp"

namespace {

class LineRules : public frontendtest::JapaneseFontTest {
protected:
    // The laid-out lines as UTF-8, top first.
    static std::vector<std::string> Lines(const std::string& text, float width, float size) {
        frontend::TextBox box;
        box.rect = {0, 0, width, 4000};
        std::vector<std::string> lines;
        float baseline = 0;
        for (const frontend::PlacedGlyph& g : Layout(text, box, size).glyphs) {
            if (lines.empty() || g.baseline != baseline) lines.emplace_back();
            baseline = g.baseline;
            frontend::AppendUtf8(lines.back(), g.codepoint);
        }
        return lines;
    }
};

std::vector<std::uint32_t> Codepoints(const std::string& s) { return frontend::DecodeUtf8(s); }

// Full-width characters at 20 px advance 20 px each, so a 200 px box holds ten.
TEST_F(LineRules, BreaksMoveSoThatNoLineStartsOrEndsAgainstTheRules) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"あいうえおかきくけこさしす", {"あいうえおかきくけこ", "さしす"}},           // no rule in play
        {"あいうえおかきくけこ。さし", {"あいうえおかきくけ", "こ。さし"}},           // "。" pulls "こ" down
        {"あいうえおかきくけこ、」さ", {"あいうえおかきくけ", "こ、」さ"}},           // two closers in a row
        {"あいうえおかきくけ「こさ」", {"あいうえおかきくけ", "「こさ」"}},           // "「" goes down
        {"あいうえおかきく「こっさ", {"あいうえおかきく", "「こっさ"}},               // both rules at one break
        {"あいうえおかきくけキャン", {"あいうえおかきくけ", "キャン"}},               // small kana stays with its kana
        {"あいうえおかきくけコーヒー", {"あいうえおかきくけ", "コーヒー"}},           // the long-vowel mark too
        {"。。。。。。。。。。。。", {"。。。。。。。。。。", "。。"}},               // nothing to pull: break as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Lines(c.text, 200, 20), c.lines);
    }
}

// What the game shows: the story's spoken lines, the item descriptions and every label's own text.
struct GameTexts {
    std::set<std::string> texts;
    std::set<std::pair<int, int>> boxes;  // (width, font size) in canvas units of every label wide enough to wrap
};

void CollectSpokenLines(const nlohmann::json& j, GameTexts& out, int& speechSize) {
    if (j.is_object()) {
        if (j.value("command", "") == "SayDO" && j.contains("text") && j["text"].is_string()) {
            out.texts.insert(j["text"].get<std::string>());
            speechSize = j.value("txtSize", speechSize);
        }
        for (const auto& [key, value] : j.items()) CollectSpokenLines(value, out, speechSize);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectSpokenLines(value, out, speechSize);
    }
}

GameTexts Collect() {
    GameTexts out;
    int speechSize = 44;
    for (const auto& file : std::filesystem::directory_iterator(std::string(EMBERISLE_CONTENT_DIR) + "/story")) {
        std::ifstream in(file.path());
        CollectSpokenLines(nlohmann::json::parse(in, nullptr, false), out, speechSize);
    }
    for (const char* scene : {"campfire", "explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        auto loaded = frontendtest::LoadGameScene(scene);
        engine::test::Harness& h = *loaded;
        for (engine::Entity* e : h.scene().AllEntities()) {
            if (auto* catalogue = e->GetComponent<game::StatusWindowItemDataBase>())
                for (const auto& item : catalogue->GetItemData()) out.texts.insert(item.GetItemInformation());
            auto* label = e->GetComponent<engine::Text>();
            if (!label) continue;
            out.texts.insert(label->GetText());
            int width = static_cast<int>(label->rectTransform()->rect().width);
            if (width < 200) continue;  // a caption or a count, never more than a line
            out.boxes.insert({width, label->fontSize});
            // The speech panels type the story's lines in the size the lines ask for.
            if (e->name() == "Text" && e->parent() && e->parent()->name().find("Panel") != std::string::npos)
                out.boxes.insert({width, speechSize});
        }
    }
    return out;
}

TEST_F(LineRules, EveryTextOfTheGameKeepsTheRulesInEveryPanel) {
    GameTexts game = Collect();
    ASSERT_GT(game.texts.size(), 100u);
    ASSERT_GT(game.boxes.size(), 5u);
    int wrapped = 0;
    for (const auto& [width, size] : game.boxes) {
        for (const std::string& text : game.texts) {
            std::vector<std::string> lines = Lines(text, static_cast<float>(width), static_cast<float>(size));
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                std::vector<std::uint32_t> here = Codepoints(lines[i]), next = Codepoints(lines[i + 1]);
                if (here.empty() || next.empty()) continue;
                ++wrapped;
                EXPECT_FALSE(frontend::MayNotEndLine(here.back()))
                    << "\"" << lines[i] << "\" ends a line in a " << width << " wide box at size " << size;
                EXPECT_FALSE(frontend::MayNotStartLine(next.front()))
                    << "\"" << lines[i + 1] << "\" starts a line in a " << width << " wide box at size " << size;
            }
        }
    }
    EXPECT_GT(wrapped, 100) << "too few texts wrapped for the rules to be seen";
}

}  // namespace

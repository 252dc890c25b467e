// What a player reads must stand inside the plate or panel that carries it: every label's own text, each
// line a component puts into a label (the padlocked entries' hints, the item descriptions) and every
// spoken line of the story in the speech panel of its scene, laid out with the real font in the label's
// box at its size, fits that box.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameTypes.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"
#include "game/menus/LockedEntry.hpp"
#include "tests/frontend/support/JapaneseFont.hpp"
#include "tests/frontend/support/GameScene.hpp"

namespace {

class LabelFit : public frontendtest::JapaneseFontTest {
protected:
    // Empty when `text` fits the label's box, else what overflows and by how much.
    static std::string Overflow(const engine::Text& label, const std::string& text) {
        return Overflow(label, text, label.fontSize);
    }
    static std::string Overflow(const engine::Text& label, const std::string& text, int fontSize) {
        const engine::Rect rect = label.rectTransform()->rect();
        frontend::TextBox box;
        box.rect = {0, 0, rect.width, 4000};
        const frontend::TextLayoutResult laid = Layout(text, box, static_cast<float>(fontSize));
        // A line is taller than its glyphs (the font's gap and descent), so a box as tall as the font size
        // shows one line well; beyond that, every further line needs a whole line's height. A pixel of
        // slack for rounding the pen to whole pixels.
        const float lineHeight = laid.lineCount > 0 ? laid.height / static_cast<float>(laid.lineCount) : 0;
        const int linesShown = std::max(1, static_cast<int>((rect.height + 1) / std::max(lineHeight, 1.0f)));
        if (laid.lineCount <= linesShown && laid.width <= rect.width + 1) return "";
        return "\"" + text + "\" needs " + std::to_string(laid.width) + " x " + std::to_string(laid.height) + " (" +
               std::to_string(laid.lineCount) + " lines) in a " + std::to_string(rect.width) + " x " +
               std::to_string(rect.height) + " box at size " + std::to_string(fontSize);
    }
};

using frontendtest::LoadGameScene;

struct SpokenLine {
    std::string text, label;  // the label's path in the scene, without the "@"
    int size = 44;
};

void CollectSpokenLines(const nlohmann::json& j, std::vector<SpokenLine>& out) {
    if (j.is_object()) {
        if (j.value("command", "") == "SayDO" && j.contains("text") && j["text"].is_string())
            out.push_back({j["text"].get<std::string>(), j.value("txtMessage", "@").substr(1), j.value("txtSize", 44)});
        for (const auto& [key, value] : j.items()) CollectSpokenLines(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectSpokenLines(value, out);
    }
}

TEST_F(LabelFit, EveryLabelsTextEveryPadlockHintAndEveryItemDescriptionFitsItsBoxInEveryScene) {
    int checked = 0, descriptionsChecked = 0;
    for (const char* scene : {"campfire", "explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        SCOPED_TRACE(scene);
        auto h = LoadGameScene(scene);
        std::vector<std::string> descriptions;
        for (engine::Entity* e : h->scene().AllEntities())
            if (auto* catalogue = e->GetComponent<game::StatusWindowItemDataBase>())
                for (const auto& item : catalogue->GetItemData()) descriptions.push_back(item.GetItemInformation());
        for (engine::Entity* e : h->scene().AllEntities()) {
            // An item page's description box, which each item's words fill in turn.
            if (engine::Entity* box = e->name() == "Information" ? e->Find("Text") : nullptr)
                for (const std::string& description : descriptions) {
                    EXPECT_EQ(Overflow(*box->GetComponent<engine::Text>(), description), "") << box->Path();
                    ++descriptionsChecked;
                }
            auto* label = e->GetComponent<engine::Text>();
            // A label with no canvas or no colour is never drawn (the backlog that keeps whole lines).
            if (label && label->canvas() && label->color.a > 0 && !label->GetText().empty()) {
                EXPECT_EQ(Overflow(*label, label->GetText()), "") << e->Path();
                ++checked;
            }
            if (auto* entry = e->GetComponent<game::LockedEntry>(); entry && entry->hintText) {
                EXPECT_EQ(Overflow(*entry->hintText, entry->hint), "") << e->Path();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 50);
    EXPECT_GT(descriptionsChecked, 10);
}

// The story of the island plays in the campfire scene; each exploration's story in its own scene.
TEST_F(LabelFit, EverySpokenLineFitsTheSpeechPanelOfItsScene) {
    int checked = 0;
    for (const auto& [story, scene] : {std::pair{"main", "campfire"}, {"explore_walk", "explore_walk"},
                                       {"explore_dance", "explore_dance"}, {"explore_puzzle", "explore_puzzle"},
                                       {"explore_sea", "explore_sea"}}) {
        SCOPED_TRACE(story);
        std::ifstream in(std::string(EMBERISLE_CONTENT_DIR) + "/story/" + story + ".json");
        std::vector<SpokenLine> lines;
        CollectSpokenLines(nlohmann::json::parse(in, nullptr, false), lines);
        ASSERT_FALSE(lines.empty());
        auto h = LoadGameScene(scene);
        for (const SpokenLine& line : lines) {
            auto* label = h->Get<engine::Text>(line.label);
            ASSERT_NE(label, nullptr) << line.label;
            EXPECT_EQ(Overflow(*label, line.text, line.size), "") << line.label;
            ++checked;
        }
    }
    EXPECT_GT(checked, 90);
}

}  // namespace

// Where the spoken lines are typed, as the panel's picture shows it: every corner of each speech panel's
// text box lies on the panel's cream body, in every scene, so no line runs under a tab, off the border or
// outside the panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "frontend/Image.hpp"
#include "tests/frontend/support/GameScene.hpp"

namespace {

TEST(SpeechPanel, EveryLineIsTypedOnThePanelsCreamBody) {
    int boxes = 0;
    for (const char* scene : {"campfire", "explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        SCOPED_TRACE(scene);
        auto loaded = frontendtest::LoadGameScene(scene);
        engine::test::Harness& h = *loaded;
        for (engine::Entity* e : h.scene().AllEntities()) {
            engine::Entity* panel = e->parent();
            auto* image = panel ? panel->GetComponent<engine::Image>() : nullptr;
            if (!e->GetComponent<engine::Text>() || !image || !image->sprite || image->sprite->name() != "speech_panel") continue;
            panel->SetActive(true);  // the panels wait hidden for the first line
            frontend::Image picture;
            std::string why;
            ASSERT_TRUE(frontend::LoadPng(image->sprite->imagePath(), picture, why)) << why;
            engine::Rect p = panel->GetComponent<engine::RectTransform>()->ScreenRect();
            engine::Rect t = e->GetComponent<engine::RectTransform>()->ScreenRect();
            ++boxes;
            for (auto [fx, fy] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}) {
                float x = t.x + fx * t.width, y = t.y + fy * t.height;  // screen, y up
                int px = static_cast<int>((x - p.x) / p.width * static_cast<float>(picture.width));
                int row = static_cast<int>((1 - (y - p.y) / p.height) * static_cast<float>(picture.height));
                ASSERT_TRUE(px >= 0 && px < picture.width && row >= 0 && row < picture.height)
                    << e->Path() << ": a corner lies outside the panel";
                const std::uint8_t* c = picture.Pixel(px, row);
                EXPECT_TRUE(c[3] > 250 && c[0] > 230 && c[1] > 220 && c[2] > 200)
                    << e->Path() << ": the corner at (" << fx << ", " << fy << ") lies on rgba(" << int(c[0]) << ", "
                    << int(c[1]) << ", " << int(c[2]) << ", " << int(c[3]) << ") of the panel";
            }
        }
    }
    EXPECT_GE(boxes, 6);
}

}  // namespace

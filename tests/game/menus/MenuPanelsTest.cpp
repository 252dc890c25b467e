// The menu bar, the pop-up panels and the picture-book page, driven by UI events and taps at the fixed
// step, as a player sees them: where panels stand, what is shown, what the log and the story hear.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/GameTypes.hpp"
#include "game/menus/UIMove.hpp"
#include "game/menus/UIOpenClose.hpp"
#include "tests/support/Harness.hpp"

using engine::test::Harness;
using engine::test::kFrameStep;

namespace {

struct MenuPanels : ::testing::Test {
    Harness h{game::RegisterAllTypes};

    void SetUp() override {
        ASSERT_TRUE(h.LoadFile(engine::test::FixturePath("game/menus/fixtures/menus.json")));
    }
    engine::Vector2 At(const char* path) { return h.Get<engine::RectTransform>(path)->anchoredPosition(); }
    float ImageAlpha(const char* path) { return h.Get<engine::Image>(path)->GetAlpha(); }
    float GroupAlpha(const char* path) { return h.Get<engine::CanvasGroup>(path)->GetAlpha(); }
    bool Active(const char* path) { return h.Find(path)->activeSelf(); }
    // Runs up to (and including) the frame at `time`.
    void RunTo(double time) { h.RunUntil(time); }
    // Calls an operation by name, as a UI event or another component would, after the frame at `time`
    // (calls fed by input lines land before their frame begins, at the previous frame's time).
    void CallAt(double time, const char* path, const char* type, const char* op) {
        RunTo(time);
        engine::Component* c = h.Find(path)->GetComponentByTypeName(type);
        ASSERT_NE(c, nullptr);
        std::string why;
        ASSERT_TRUE(h.types().Invoke(*c, op, engine::Arg::None(), &why)) << why;
    }
};

void ExpectAt(engine::Vector2 got, float x, float y) {
    EXPECT_NEAR(got.x, x, 1e-3);
    EXPECT_NEAR(got.y, y, 1e-3);
}

TEST_F(MenuPanels, ClosingDuringTheOpeningIsDroppedAndWorksOnceTheOpeningHasEnded) {
    CallAt(0.1, "PopA", "UIOpenClose", "PanelFadeIn");
    EXPECT_TRUE(Active("UI/DimA"));
    CallAt(0.2, "PopA", "UIOpenClose", "PanelFadeOut");
    RunTo(0.5 - kFrameStep);
    EXPECT_TRUE(game::UIOpenClose::UIMovingNow);
    RunTo(0.5);  // fade 0.2 s, then slide 0.2 s
    EXPECT_FALSE(game::UIOpenClose::UIMovingNow);
    ExpectAt(At("UI/PanelA"), 0, -400);
    EXPECT_FLOAT_EQ(ImageAlpha("UI/DimA"), 0.5f);

    CallAt(1.0, "PopA", "UIOpenClose", "PanelFadeOut");  // the dropped close left it open
    ExpectAt(At("UI/PanelA"), 0, -400);
    EXPECT_TRUE(Active("UI/DimA"));

    RunTo(1.4 - kFrameStep);
    EXPECT_TRUE(Active("UI/DimA"));
    RunTo(1.4);
    ExpectAt(At("UI/PanelA"), 0, 400);
    EXPECT_FLOAT_EQ(ImageAlpha("UI/DimA"), 0);
    EXPECT_FALSE(Active("UI/DimA"));
    EXPECT_FALSE(game::UIOpenClose::UIMovingNow);
}

TEST_F(MenuPanels, TwoPopUpsShareTheFlagSoNeitherMovesWhileTheOtherDoes) {
    CallAt(0.1, "PopA", "UIOpenClose", "PanelFadeIn");
    CallAt(0.2, "PopB", "UIOpenClose", "PanelFadeIn");
    CallAt(0.3, "PopB", "UIOpenClose", "PanelFadeOut");
    RunTo(0.6);
    ExpectAt(At("UI/PanelA"), 0, -400);
    ExpectAt(At("UI/PanelB"), 0, 400);
    EXPECT_FALSE(Active("UI/DimB"));

    CallAt(0.7, "PopA", "UIOpenClose", "PanelFadeOut");
    CallAt(0.8, "PopB", "UIOpenClose", "PanelFadeIn");
    RunTo(1.15);  // A closed at 1.1; B's request during that closing was dropped too
    ExpectAt(At("UI/PanelA"), 0, 400);
    ExpectAt(At("UI/PanelB"), 0, 400);
    EXPECT_FALSE(Active("UI/DimB"));

    CallAt(1.2, "PopB", "UIOpenClose", "PanelFadeIn");
    RunTo(1.6);
    ExpectAt(At("UI/PanelB"), 0, -400);
    EXPECT_TRUE(Active("UI/DimB"));
    EXPECT_FLOAT_EQ(ImageAlpha("UI/DimB"), 0.5f);
}

// Its tweens die with it uncompleted; the flag must not stay set for the pop-ups that remain.
TEST_F(MenuPanels, APopUpDestroyedMidMoveReleasesTheFlag) {
    CallAt(0.1, "PopA", "UIOpenClose", "PanelFadeIn");
    h.scene().Destroy(*h.Find("PopA"));
    RunTo(0.2);
    EXPECT_FALSE(game::UIOpenClose::UIMovingNow);
    CallAt(0.3, "PopB", "UIOpenClose", "PanelFadeIn");
    RunTo(0.7);
    ExpectAt(At("UI/PanelB"), 0, -400);
}

TEST_F(MenuPanels, MenuBarMovesTwiceInARowFlipTheButtonsTwiceAndOneMoveFlipsThemOnceAtItsEnd) {
    CallAt(0.1, "Menus", "UIMove", "MenuMoveDown");
    CallAt(0.1, "Menus", "UIMove", "MenuMoveDown");
    EXPECT_TRUE(game::UIMove::UIMovingNow);
    RunTo(0.6);  // slide 0.3 s, then fade 0.2 s: both sequences end in this frame
    ExpectAt(At("UI/MenuBar"), 0, -100);
    EXPECT_FLOAT_EQ(GroupAlpha("UI/Companion"), 0);
    EXPECT_TRUE(Active("UI/MenuBar/closebutton"));
    EXPECT_FALSE(Active("UI/openbutton"));
    EXPECT_FALSE(game::UIMove::UIMovingNow);

    CallAt(1.0, "Menus", "UIMove", "MenuMoveUp");
    RunTo(1.5 - kFrameStep);  // fade 0.1 s, then slide 0.4 s
    EXPECT_TRUE(Active("UI/MenuBar/closebutton"));
    EXPECT_TRUE(game::UIMove::UIMovingNow);
    RunTo(1.5);
    ExpectAt(At("UI/MenuBar"), 0, 140);
    EXPECT_FLOAT_EQ(GroupAlpha("UI/Companion"), 1);
    EXPECT_FALSE(Active("UI/MenuBar/closebutton"));
    EXPECT_TRUE(Active("UI/openbutton"));
    EXPECT_FALSE(game::UIMove::UIMovingNow);
}

TEST_F(MenuPanels, OpeningThePageFadesItInAndFocusesItsFirstElement) {
    CallAt(0.1, "Book", "PageClose", "OpenPage");
    EXPECT_TRUE(h.log().Contains("図鑑開いた"));
    EXPECT_EQ(h.runtime().system<engine::UiSystem>().currentSelected(), h.Find("UI/Page/Close"));
    EXPECT_LT(GroupAlpha("UI/Page"), 1);
    RunTo(0.3);
    EXPECT_FLOAT_EQ(GroupAlpha("UI/Page"), 1);
}

TEST_F(MenuPanels, ClosingWithoutAFreshPressSendsNothing) {
    CallAt(0.1, "Book", "PageClose", "OpenPage");
    CallAt(0.5, "Book", "PageClose", "ClosePage");
    h.Input("0.7 call Book PageClose.ClosePage");  // between frames too: no press in either
    RunTo(1.5);
    EXPECT_FLOAT_EQ(GroupAlpha("UI/Page"), 1);
    EXPECT_FALSE(h.log().Contains("図鑑とじるメッセージ送信"));
    EXPECT_FALSE(h.log().Contains("図鑑閉じた"));
    EXPECT_FALSE(h.log().Contains("story: 図鑑おわり"));
}

// A tap on the close button, or "Submit" on it (it has the focus), closes the page; the story hears of it
// one frame after the page is fully transparent.
TEST_F(MenuPanels, ClosingOnAPressSendsTheMessageOneFrameAfterTheFadeOut) {
    for (const char* press : {"0.5 tap UI/Page/Close", "0.5 press Submit"}) {
        SCOPED_TRACE(press);
        Harness fresh{game::RegisterAllTypes};
        ASSERT_TRUE(fresh.LoadFile(engine::test::FixturePath("game/menus/fixtures/menus.json")));
        fresh.Input(std::string("0.1 call Book PageClose.OpenPage\n") + press);
        auto alpha = [&] { return fresh.Get<engine::CanvasGroup>("UI/Page")->GetAlpha(); };
        fresh.RunUntil(0.5);
        EXPECT_EQ(fresh.log().Count("図鑑とじるメッセージ送信"), 1);
        fresh.RunUntil(0.7 - kFrameStep);
        EXPECT_GT(alpha(), 0);
        fresh.RunUntil(0.7);
        EXPECT_FLOAT_EQ(alpha(), 0);
        EXPECT_FALSE(fresh.log().Contains("図鑑閉じた"));
        EXPECT_FALSE(fresh.log().Contains("story: 図鑑おわり"));
        fresh.Frame();
        EXPECT_EQ(fresh.log().Count("図鑑閉じた"), 1);
        EXPECT_EQ(fresh.log().Count("story: 図鑑おわり"), 1);

        // The hidden page has given up the focus: a later Enter presses its close button no more.
        EXPECT_EQ(fresh.runtime().system<engine::UiSystem>().currentSelected(), nullptr);
        fresh.Input(fmt::format("{} press Submit", fresh.now() + 0.1));
        fresh.Seconds(1);
        EXPECT_EQ(fresh.log().Count("図鑑とじるメッセージ送信"), 1);
        EXPECT_EQ(fresh.log().Count("story: 図鑑おわり"), 1);
    }
}

}  // namespace

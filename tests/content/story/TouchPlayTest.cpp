// The exploration scenes played by touch alone, as on a phone: the floating stick walks the character,
// the action button appears by what can be inspected or danced and presses "Submit", the jump button
// jumps and the menu button opens the status window. No key and no named input is fed.
#include "engine/anim/Animator.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TouchControls.hpp"
#include "tests/content/story/StoryPlay.hpp"

namespace {

using storyplay::Play;

// A point of the screen left of the middle and under the riddle's stones, over nothing but the island in
// every exploration scene: where a thumb starts a walk.
constexpr float kStickX = 220, kStickY = 950;

// A drag from the stick's place by (dx, dy) reference pixels, held for `seconds`, then lifted.
void Drag(Play& p, float dx, float dy, double seconds) {
    p.At(0, fmt::format("touch-down {} {}", kStickX, kStickY));
    p.At(0.1, fmt::format("touch-move {} {}", kStickX + dx / 2, kStickY + dy / 2));
    p.At(0.15, fmt::format("touch-move {} {}", kStickX + dx, kStickY + dy));
    p.At(seconds, "touch-up");
    p.h().Seconds(seconds + 0.1);
}

bool Shown(Play& p, const char* path) { return p.h().Find(path)->activeInHierarchy(); }
std::string ActionWord(Play& p) { return p.h().Get<engine::Text>("TouchControls/Action/Label")->GetText(); }

TEST(TouchPlay, TheWalkIsPlayedToItsEndByTouchAlone) {
    Play p;
    ASSERT_TRUE(p.Load("explore_walk"));
    p.Talk();
    EXPECT_FALSE(Shown(p, "TouchControls/Action")) << "nothing to inspect at the start";
    float z = p.h().Find("Player")->transform().position().z;
    Drag(p, 0, 200, 5.0);  // up the path, through the sun, to the well
    EXPECT_GT(p.h().Find("Player")->transform().position().z, z + 10);
    ASSERT_TRUE(Shown(p, "TouchControls/Action")) << "the well can be inspected";
    EXPECT_EQ(ActionWord(p), "しらべる");
    p.At(0, "tap TouchControls/Action");
    p.Talk();
    EXPECT_TRUE(p.h().log().Contains("item3を取得した"));
    EXPECT_TRUE(p.Var("walkDone"));
    Drag(p, 0, -200, 6.4);  // back along the way home
    p.TalkUntilScene("campfire");
    EXPECT_TRUE(p.Var("walkDone"));
}

TEST(TouchPlay, TheDanceStartsWithTheActionButtonAndTheStickDancesAlong) {
    Play p;
    ASSERT_TRUE(p.Load("explore_dance"));
    p.Talk();
    Drag(p, 0, 150, 1.5);
    ASSERT_TRUE(Shown(p, "TouchControls/Action"));
    EXPECT_EQ(ActionWord(p), "おどる");
    p.At(0, "tap TouchControls/Action");
    p.Talk();
    ASSERT_TRUE(p.Var("DancingNow"));
    EXPECT_FALSE(Shown(p, "TouchControls/Action")) << "the stage's prompt is gone while dancing";
    p.At(0, fmt::format("touch-down {} {}", kStickX, kStickY));
    p.At(0.1, fmt::format("touch-move {} {}", kStickX + 150, kStickY));
    p.h().Seconds(0.3);
    EXPECT_EQ(p.h().Get<engine::Animator>("Player/Dancer")->GetBool("isDancing"), true) << "a held stick dances";
    p.At(0, "touch-up");
    for (const char* b : {"Left", "Down", "Right", "Up"}) {
        p.At(0.1, std::string("tap UI/DancePage/") + b);
        p.h().Seconds(0.2);
    }
    EXPECT_TRUE(p.h().log().Contains("コンプリート"));
    p.TalkUntilScene("campfire");
    EXPECT_TRUE(p.Var("danceDone"));
}

TEST(TouchPlay, TheJumpButtonJumpsAndTheMenuButtonOpensTheStatusWindow) {
    Play p;
    ASSERT_TRUE(p.Load("explore_walk"));
    p.Talk();
    p.h().Seconds(0.5);  // the ground probe finds the ground
    float y = p.h().Find("Player")->transform().position().y;
    p.At(0, "tap TouchControls/Jump");
    p.h().Seconds(0.2);
    EXPECT_GT(p.h().Find("Player")->transform().position().y, y + 0.1f);
    p.h().Seconds(1.5);
    p.At(0, "tap TouchControls/Menu");
    p.h().Frame(2);
    EXPECT_TRUE(p.h().Find("UI/PropertyWindow")->activeSelf());
    EXPECT_TRUE(p.Var("PauzingNow"));
    p.At(0, "tap UI/PropertyWindow/MainPage/MenuArea/CloseButton");
    p.h().Frame(2);
    EXPECT_FALSE(p.Var("PauzingNow")) << "the window closes by touch too";
}

// The chest of the riddle and the key on the seabed are reached by the stick and taken with the action
// button, which names what it does.
TEST(TouchPlay, TheChestAndTheKeyAreReachedAndTakenByTouch) {
    struct Step {
        float dx, dy;
        double seconds;
    };
    struct Case {
        const char* scene;
        std::vector<Step> walk;
        const char* word;
        const char* found;  // a log line of what the action button started, if it logs one
    } cases[] = {
        {"explore_puzzle", {{0, 200, 1.25}}, "しらべる", ""},
        {"explore_sea", {{0, 200, 4.6}, {200, 0, 1.0}}, "ひろう", "item11を取得した"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Play p;
        ASSERT_TRUE(p.Load(c.scene));
        p.Talk();
        for (const Step& step : c.walk) Drag(p, step.dx, step.dy, step.seconds);
        ASSERT_TRUE(Shown(p, "TouchControls/Action"));
        EXPECT_EQ(ActionWord(p), c.word);
        p.At(0, "tap TouchControls/Action");
        p.h().Frame(2);
        EXPECT_TRUE(p.Var("TalkingNow")) << "the story answers the action button";
        p.Talk();
        EXPECT_TRUE(*c.found == '\0' || p.h().log().Contains(c.found));
    }
}

// Every exploration scene carries the controls, with an action word for each thing to act on.
TEST(TouchPlay, EveryExplorationSceneOffersTheControls) {
    for (const char* scene : {"explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        SCOPED_TRACE(scene);
        Play p;
        ASSERT_TRUE(p.Load(scene));
        p.h().Frame();
        auto* controls = p.h().Get<engine::TouchControls>("TouchControls");
        ASSERT_NE(controls, nullptr);
        EXPECT_EQ(controls->actionPrompts.size(), controls->actionWords.size());
        EXPECT_TRUE(Shown(p, "TouchControls/Jump"));
        EXPECT_TRUE(Shown(p, "TouchControls/Menu"));
    }
}

}  // namespace

// The exploration scenes played by input lines: the walk through sun and shade to the well, the battery
// running out, the dance with ディア, the riddle of nine stones, the seabed with its fish and the key, and
// the status window's item page opened with "Start".
#include "engine/scene/Scene.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "engine/ui/Toggle.hpp"
#include "tests/content/story/StoryPlay.hpp"

namespace {

using storyplay::Play;

// The forward legs add up: 1.2 + 0.6 + 3.1 = 4.9, the same stretch the status window test covers
// in one walk to reach the well. Lengthening one leg means shortening another, or the player no
// longer stands at the well for the Submit press.
TEST(Walk, TheGaugeDrainsInTheShadeRefillsInTheSunAndTheWellGivesTheBody) {
    Play p;
    ASSERT_TRUE(p.Load("explore_walk"));
    p.Talk();
    EXPECT_FALSE(p.Var("TalkingNow"));
    EXPECT_FLOAT_EQ(p.Air(), 100.0f);

    p.Walk("Vertical", 1, 1.2);  // still in the shade
    // The gauge has to have dropped clearly here, otherwise the full reading after the sunlit
    // patch would prove nothing about refilling.
    float shaded = p.Air();
    EXPECT_LT(shaded, 90.0f);
    p.Walk("Vertical", 1, 0.6);  // into the first sunlit patch
    p.h().Seconds(0.5);
    EXPECT_GE(p.Air(), 100.0f);
    // LogHP is the story's own copy of the gauge, checked here because it is what a reloaded scene
    // starts from.
    EXPECT_GE(p.Float("LogHP"), 100.0f);

    p.Walk("Vertical", 1, 3.1);  // to the well
    // Standing at the well is not enough: the item arrives through the Submit press and the talk
    // that follows.
    EXPECT_FALSE(p.Var("HaveItem3"));
    p.At(0, "press Submit");
    p.Talk();
    EXPECT_TRUE(p.Var("HaveItem3"));
    EXPECT_TRUE(p.Var("HaveItem7"));
    EXPECT_TRUE(p.Var("walkDone"));
    EXPECT_TRUE(p.h().log().Contains("item3を取得した"));
    EXPECT_TRUE(p.h().log().Contains("item7を取得した"));

    // 4.9 of this undoes the way out and the remaining 1.4 goes past the starting spot, where the
    // way home ends the scene.
    p.Walk("Vertical", -1, 6.3);  // back along the way home
    p.TalkUntilScene("campfire");
    EXPECT_TRUE(p.Var("HaveItem3")) << "the items cross the scene change";
    EXPECT_TRUE(p.Var("walkDone"));
}

TEST(Walk, TheWayHomeWaitsForTheWell) {
    Play p;
    ASSERT_TRUE(p.Load("explore_walk"));
    p.Talk();
    // Starting from the spawn point, 1.6 backwards goes a little further than the 1.4 that ends
    // the finished walk, so what keeps the scene here is the unvisited well and not the distance.
    p.Walk("Vertical", -1, 1.6);
    p.Talk();
    EXPECT_EQ(p.scene(), "explore_walk");
    EXPECT_FALSE(p.Var("TalkingNow"));
}

TEST(Walk, AnEmptyBatteryIsAnsweredAndTheWalkStartsOverFull) {
    Play p;
    ASSERT_TRUE(p.Load("explore_walk"));
    p.Talk();
    p.Walk("Horizontal", 1, 3.4);  // a long way through the shade, there and back
    p.Walk("Horizontal", -1, 3.4);
    EXPECT_TRUE(p.h().log().Contains("電池切れ"));
    // The scene restarts under its own name, so comparing names could not tell the reload from the
    // scene already running; this waits for the arrival instead.
    p.TalkUntilArrival("explore_walk");
    EXPECT_FLOAT_EQ(p.Float("LogHP"), 100.0f);
    p.Talk();
    EXPECT_FLOAT_EQ(p.Air(), 100.0f) << "the gauge is carried into the reloaded scene through LogHP";
}

// Arriving with an empty gauge: each scene's story answers at once and starts the scene over, full.
TEST(Exploration, EveryScenesStoryAnswersAnEmptyBatteryAndStartsItOverFull) {
    for (const char* scene : {"explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        SCOPED_TRACE(scene);
        Play p;
        ASSERT_TRUE(p.Load(scene));
        p.story()->SetFloatVariable("LogHP", 0);
        p.h().Frame(2);
        // Exactly one line after two frames: the empty gauge is answered once, not again on each
        // frame it stays at zero.
        EXPECT_EQ(p.h().log().Count("電池切れ"), 1);
        p.TalkUntilArrival(scene);
        p.Talk();
        EXPECT_FLOAT_EQ(p.Air(), 100.0f);
        EXPECT_EQ(p.h().log().Count("電池切れ"), 1) << "the reloaded scene starts full and stays quiet";
    }
}

TEST(Walk, StartOpensTheStatusWindowWhoseItemPageShowsWhatIsHeld) {
    Play p;
    ASSERT_TRUE(p.Load("explore_walk"));
    p.Talk();
    p.At(0, "press Start");
    p.h().Frame(2);
    EXPECT_TRUE(p.h().Find("UI/PropertyWindow")->activeSelf());
    EXPECT_TRUE(p.Var("PauzingNow"));
    // The same walk would cost gauge in the shade if the player moved. The 4.9 walk further down
    // relies on the freeze too, since it is measured from the starting spot.
    p.Walk("Vertical", 1, 1.0);
    EXPECT_FLOAT_EQ(p.Air(), 100.0f) << "the walk is frozen while the window is open";
    p.At(0, "press Start");
    p.h().Frame(2);
    EXPECT_FALSE(p.Var("PauzingNow"));

    // With the body and the memory from the well, the item page shows their slots.
    p.Walk("Vertical", 1, 4.9);
    p.At(0, "press Submit");
    p.Talk();
    ASSERT_TRUE(p.Var("HaveItem3"));
    p.At(0, "press Start");
    // The tap comes 0.2 s after the Start press so that the window is already open when the button
    // is hit; the half second below runs both.
    p.At(0.2, "tap UI/PropertyWindow/MainPage/MenuArea/ItemsButton");
    p.h().Seconds(0.5);
    ASSERT_TRUE(p.h().Find("UI/PropertyWindow/ItemPage")->activeSelf());
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        auto* face = p.h().Get<engine::Image>("UI/PropertyWindow/ItemPage/Slots/Item" + std::to_string(i) + "/Face");
        ASSERT_NE(face, nullptr);
        // Slot numbers match item numbers: the face component exists in an empty slot as well, and
        // its sprite tells whether the item is held.
        EXPECT_EQ(face->GetSprite() != nullptr, i == 3 || i == 7);
    }
}

TEST(Dance, LeftDownRightUpWithDiaCompletesTheDanceAndGivesTheFirstMemory) {
    Play p;
    ASSERT_TRUE(p.Load("explore_dance"));
    p.Talk();
    p.Walk("Vertical", 1, 1.4);
    p.At(0, "press Submit");
    p.Talk();
    // Talk returns here with the talking flag still up, because the story is now waiting for the
    // dance steps rather than for a line to be advanced.
    EXPECT_TRUE(p.Var("TalkingNow"));
    EXPECT_TRUE(p.Var("DancingNow"));
    EXPECT_TRUE(p.Var("Dancing2"));
    EXPECT_TRUE(p.h().log().Contains("canPush"));
    EXPECT_TRUE(p.h().Find("Player/Dancer")->activeSelf());
    // The order is the dance itself. Each tap is due 0.1 s ahead and 0.2 s are run, so one step is
    // taken before the next is queued.
    for (const char* b : {"Left", "Down", "Right", "Up"}) {
        p.At(0.1, std::string("tap UI/DancePage/") + b);
        p.h().Seconds(0.2);
    }
    EXPECT_TRUE(p.h().log().Contains("コンプリート"));
    EXPECT_FALSE(p.h().log().Contains("おひとりさまダンス"));
    p.TalkUntilScene("campfire");
    EXPECT_TRUE(p.h().log().Contains("exitDance"));
    EXPECT_TRUE(p.Var("HaveItem6"));
    EXPECT_TRUE(p.Var("danceDone"));
    EXPECT_FALSE(p.Var("DancingNow"));
}

TEST(Puzzle, TheStoryJudgesTheNineStonesAndOpensTheChestOnTheCross) {
    Play p;
    ASSERT_TRUE(p.Load("explore_puzzle"));
    p.Talk();
    p.Walk("Vertical", 1, 1.1);
    p.At(0, "press Submit");  // the chest gives the hint
    p.Talk();
    // A near miss: the cross with a corner stone too.
    for (int n : {1, 2, 4, 5, 6, 8}) p.At(0.1 * n, "tap UI/Stones/Stone" + std::to_string(n));
    // Stone n is tapped at 0.1 * n, the last at 0.8 s, so 1.2 s leaves time for the story to judge
    // the finished pattern.
    p.h().Seconds(1.2);
    p.Talk();
    EXPECT_TRUE(p.Var("T1"));
    EXPECT_TRUE(p.Var("T8"));
    EXPECT_FALSE(p.Var("puzzleDone"));
    EXPECT_EQ(p.scene(), "explore_puzzle");
    // A second tap turns a stone back, which leaves 2, 4, 5, 6 and 8: the cross.
    p.At(0.1, "tap UI/Stones/Stone1");
    p.h().Seconds(0.3);
    EXPECT_FALSE(p.Var("T1"));
    EXPECT_TRUE(p.Var("TalkingNow")) << "the chest opens as the last stone turns";
    p.TalkUntilScene("campfire");
    EXPECT_TRUE(p.Var("HaveItem8"));
    EXPECT_TRUE(p.Var("HaveItem10"));
    EXPECT_TRUE(p.Var("puzzleDone"));
}

// The stones lie under the speech panel: a tap on one that answers a spoken line answers the line and
// turns no stone; once the story is quiet the same tap turns it.
TEST(Puzzle, ATapThatAnswersALineTurnsNoStone) {
    Play p;
    ASSERT_TRUE(p.Load("explore_puzzle"));
    auto* icon = p.h().Get<engine::Image>("Say/Panel/NextTap");
    double end = p.h().now() + 10;
    while (!(p.h().Find("Say/Panel/NextTap")->activeInHierarchy() && icon->GetAlpha() >= 0.999f) && p.h().now() < end)
        p.h().Frame();
    ASSERT_LT(p.h().now(), end) << "no line waited for a tap";
    std::string line = p.h().Get<engine::Text>("Say/Panel/Text")->GetText();
    p.At(0.01, "tap UI/Stones/Stone5");
    p.h().Seconds(0.6);
    EXPECT_FALSE(p.Var("T5"));
    EXPECT_FALSE(p.h().Get<engine::Toggle>("UI/Stones/Stone5")->isOn());
    EXPECT_NE(p.h().Get<engine::Text>("Say/Panel/Text")->GetText(), line) << "the line was not answered";
    p.Talk();
    p.At(0.01, "tap UI/Stones/Stone5");
    p.h().Seconds(0.3);
    EXPECT_TRUE(p.Var("T5"));
}

// The air gauge reads over any sky: its light fill sits inside the gauge's dark frame, which shows round
// it, and every screen marker is drawn under the gauge, never over it.
TEST(Exploration, TheAirGaugeShowsItsDarkRimAndLiesOverTheMarkers) {
    for (const char* scene : {"explore_walk", "explore_dance", "explore_puzzle", "explore_sea"}) {
        SCOPED_TRACE(scene);
        Play p;
        ASSERT_TRUE(p.Load(scene));
        p.h().Frame();
        engine::Rect frame = p.h().Get<engine::RectTransform>("UI/AirGauge")->ScreenRect();
        engine::Rect fill = p.h().Get<engine::RectTransform>("UI/AirGauge/Fill")->ScreenRect();
        EXPECT_GE(fill.x - frame.x, 4);
        EXPECT_GE(fill.y - frame.y, 4);
        EXPECT_GE(frame.y + frame.height - (fill.y + fill.height), 4);
        int gauge = -1, lastMarker = -1;
        auto items = p.h().runtime().system<engine::UiSystem>().DrawList();
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::string path = items[i].graphic->entity().Path();
            if (path == "UI/AirGauge") gauge = static_cast<int>(i);
            if (path.rfind("UI/Markers/", 0) == 0) lastMarker = static_cast<int>(i);
        }
        ASSERT_GE(gauge, 0);
        ASSERT_GE(lastMarker, 0);
        EXPECT_GT(gauge, lastMarker) << "a marker is drawn over the gauge";
    }
}

// Looks at root entities and not at their children, which is where the released fish appear.
int CountNamed(engine::Scene& scene, const std::string& name) {
    int n = 0;
    for (engine::Entity* e : scene.roots()) n += e->name() == name ? 1 : 0;
    return n;
}

TEST(Sea, FishSwimWavesBobAndTheKeyIsFoundWithDiaInTheSplitView) {
    Play p;
    ASSERT_TRUE(p.Load("explore_sea"));
    p.Talk();
    auto* wave = p.h().Find("Surface/Wave0");
    auto* fish = p.h().Find("Life/Fish");
    // Taken as values before the walk, so the later comparisons are against where things stood and
    // not against the moving transforms.
    float waveY = wave->transform().position().y;
    engine::Vector3 fishAt = fish->transform().position();
    p.Walk("Vertical", 1, 4.6);
    p.Walk("Horizontal", 1, 1.0);
    EXPECT_NE(wave->transform().position().y, waveY);
    EXPECT_NE(fish->transform().position().x, fishAt.x);
    EXPECT_GE(CountNamed(p.h().scene(), "SeaFish"), 1);
    EXPECT_TRUE(p.h().log().Contains("魚発生"));
    engine::Entity* spawned = nullptr;
    // With several fish released, the loop keeps the last match; which one does not matter, as it
    // is compared with its own earlier position.
    for (engine::Entity* e : p.h().scene().roots()) if (e->name() == "SeaFish") spawned = e;
    ASSERT_NE(spawned, nullptr);
    engine::Vector3 spawnedAt = spawned->transform().position();
    p.h().Seconds(2);
    EXPECT_NE(spawned->transform().position().y, spawnedAt.y) << "a released fish swims towards the reef";

    bool split = false;
    // The split view comes and goes during the talk and its scene is gone by the time campfire is
    // reached, so it has to be watched while the talk runs. The hook must be set before the Submit
    // press, and the null check covers scenes without that camera.
    p.each = [&] {
        engine::Entity* sub = p.h().Find("Rig/SubCamera");
        if (sub && sub->activeSelf() && p.h().Find("SaySub")->activeSelf()) split = true;
    };
    p.At(0, "press Submit");
    p.TalkUntilScene("campfire");
    EXPECT_TRUE(split) << "ディア speaks in the split view";
    EXPECT_TRUE(p.Var("HaveItem11"));
    EXPECT_TRUE(p.Var("seaDone"));
}

}  // namespace

// The spoken line of the story: typing time, taps and "Submit", the fade out or the dimmed line left
// behind, pass-through lines, and the lines that loading refuses.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/story/Flowchart.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Text.hpp"
#include "game/GameTypes.hpp"
#include "tests/game/dialogue/SayScene.hpp"
#include "tests/support/Harness.hpp"

using engine::test::Harness;
using engine::test::kFrameStep;
using saytest::Say;

namespace {

// 20 UTF-16 units once "{$who}" is substituted, markup included: typed in 1 s at 0.05 s a unit.
const char* kLine = R"("{$who}のそばで、休もうか。")";
const std::string kTyped = "<b>焚き火</b>のそばで、休もうか。";

struct SayLine : ::testing::Test {
    Harness h{game::RegisterAllTypes};
    bool Load(const std::string& commands) { return h.LoadText(saytest::Scene(commands)); }
    std::string Message() { return h.Get<engine::Text>("Say/Panel/Message")->GetText(); }
    float TextAlpha() { return h.Get<engine::Text>("Say/Panel/Message")->GetAlpha(); }
    float Alpha(const char* path) { return h.Get<engine::Image>(path)->GetAlpha(); }
    int SortingOrder() { return h.Get<engine::Canvas>("Say")->sortingOrder; }
};

TEST_F(SayLine, TypesInWordSpeedTimesItsLengthAndIgnoresTapsWhileTyping) {
    ASSERT_TRUE(Load(Say(kLine) + R"(, {"command": "Log", "text": "after line"})"));
    h.Input("0.5 tap-screen 100 100\n1.0 tap-screen 100 100\n2.0 tap-screen 100 100");
    h.Frame();
    EXPECT_EQ(h.Get<engine::Text>("Target")->GetText(), kTyped);  // the whole line at once
    EXPECT_TRUE(h.Find("Say/Panel")->activeSelf());
    EXPECT_EQ(h.Get<engine::Text>("Say/Panel/Message")->fontSize, 52);
    EXPECT_EQ(SortingOrder(), 1);
    h.RunUntil(1.0 - kFrameStep);
    EXPECT_NE(Message(), kTyped);
    EXPECT_FLOAT_EQ(TextAlpha(), 1);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel"), 1);
    EXPECT_FLOAT_EQ(Alpha("Say/Kuti"), 1);
    h.RunUntil(1.0);
    EXPECT_EQ(Message(), kTyped);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 0);

    // The taps at 0.5 (typing) and 1.0 (the frame the typing ended, before the icon) did nothing.
    h.RunUntil(2.0 - kFrameStep);
    EXPECT_FALSE(h.log().Contains("after line"));
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 1);

    h.RunUntil(2.5 - kFrameStep);
    EXPECT_FALSE(h.log().Contains("after line"));
    EXPECT_EQ(Message(), kTyped);
    h.RunUntil(2.5);  // the tap at 2.0, plus the 0.5 s text fade
    EXPECT_TRUE(h.log().Contains("after line"));
    EXPECT_FLOAT_EQ(TextAlpha(), 0);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel"), 0);
    EXPECT_FLOAT_EQ(Alpha("Say/Kuti"), 0);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 0);
    EXPECT_EQ(Message(), " ");
    EXPECT_TRUE(h.Find("Say/Panel")->activeSelf());  // left active, fully transparent
}

// The icon starts to fade in one frame after the typing ends (1 s); a tap or "Submit" from that frame on
// advances.
TEST_F(SayLine, ATapOrSubmitInTheFrameTheIconAppearsAdvances) {
    for (const char* press : {"1.03 tap-screen 100 100", "1.03 press Submit"}) {
        SCOPED_TRACE(press);
        Harness fresh{game::RegisterAllTypes};
        ASSERT_TRUE(fresh.LoadText(saytest::Scene(Say(kLine) + R"(, {"command": "Log", "text": "after line"})")));
        fresh.Input(press);
        fresh.RunUntil(1.0 + 15 * kFrameStep);
        EXPECT_FALSE(fresh.log().Contains("after line"));
        fresh.Frame();  // 0.5 s after the tap
        EXPECT_TRUE(fresh.log().Contains("after line"));
    }
}

TEST_F(SayLine, WithoutClickToNextTheLineStaysDimmedAndTheNextLineRestoresAllButTheIcon) {
    ASSERT_TRUE(Load(Say(kLine, R"(, "clicktoNext": false)") + R"(, {"command": "Log", "text": "dimmed"},
        {"command": "Wait", "seconds": 1}, )" + Say(R"("二行目")") + R"(, {"command": "Log", "text": "second"})"));
    h.Input("1.1 tap-screen 100 100");
    h.RunUntil(1.1);
    EXPECT_EQ(SortingOrder(), 0);
    h.RunUntil(1.6 - kFrameStep);
    EXPECT_FALSE(h.log().Contains("dimmed"));
    h.RunUntil(1.6);
    EXPECT_TRUE(h.log().Contains("dimmed"));
    EXPECT_EQ(Message(), kTyped);
    EXPECT_FLOAT_EQ(TextAlpha(), 0.6f);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel"), 0.4f);
    EXPECT_FLOAT_EQ(Alpha("Say/Kuti"), 0.4f);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 0.4f);

    h.RunUntil(2.6);  // the wait ends and the second line begins: 3 units, typed by 2.75
    EXPECT_EQ(Message(), "");
    h.RunUntil(2.75);
    EXPECT_EQ(Message(), "二行目");
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 0.4f);
    h.RunUntil(3.1);
    EXPECT_FLOAT_EQ(TextAlpha(), 1);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel"), 1);
    EXPECT_FLOAT_EQ(Alpha("Say/Kuti"), 1);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 1);
    EXPECT_EQ(SortingOrder(), 0);  // nothing raises it again
    EXPECT_FALSE(h.log().Contains("second"));
}

TEST_F(SayLine, ALineWithoutATargetPassesThroughAtOnce) {
    ASSERT_TRUE(Load(Say(R"("誰もいない")", "", "") + R"(, {"command": "Log", "text": "through"})"));
    h.Input("0.5 tap-screen 100 100");
    h.Frame();
    EXPECT_TRUE(h.log().Contains("through"));
    EXPECT_FALSE(h.Find("Say/Panel")->activeSelf());
    h.RunUntil(1.5);
    EXPECT_EQ(Message(), "");
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 0);
    const auto& command = *h.Get<engine::Flowchart>("Story")->program()->blocks[0].commands[0];
    EXPECT_EQ(command.GetSummary(), "Error: No text object selected");
    EXPECT_EQ(command.category(), "Narrative");
    EXPECT_EQ(command.helpText(), "Writes text in a dialog box.");
}

TEST_F(SayLine, SummaryNamesTheTargetAndTheText) {
    ASSERT_TRUE(Load(Say(kLine)));
    h.Frame();
    EXPECT_EQ(h.Get<engine::Flowchart>("Story")->program()->blocks[0].commands[0]->GetSummary(),
              "Target : {$who}のそばで、休もうか。");
}

TEST_F(SayLine, AnEmptyLineTypesAtOnceButStillWaitsForATap) {
    ASSERT_TRUE(Load(Say(R"("")") + R"(, {"command": "Log", "text": "after line"})"));
    h.Input("1.0 tap-screen 100 100");
    h.Frame();
    EXPECT_EQ(Message(), "");
    h.Frame(2);  // the icon starts one frame after the (instant) typing
    EXPECT_GT(Alpha("Say/Panel/Icon"), 0);
    h.RunUntil(1.5 - kFrameStep);
    EXPECT_FALSE(h.log().Contains("after line"));
    h.RunUntil(1.5);
    EXPECT_TRUE(h.log().Contains("after line"));
}

// An input field takes the whole line too; a target with no text gets nothing, and the line still types.
TEST(SayLineTarget, AnInputFieldTakesTheLineAndATargetWithoutTextGetsNothing) {
    for (const char* target : {"@Field", "@Say/Kuti"}) {
        SCOPED_TRACE(target);
        Harness h(game::RegisterAllTypes);
        std::string scene = saytest::Scene(Say(kLine, "", target));
        scene.replace(scene.find(R"({"name": "Target")"), 0,
                      R"({"name": "Field", "components": [{"type": "RectTransform"}, {"type": "InputField"}]}, )");
        ASSERT_TRUE(h.LoadText(scene));
        h.RunUntil(1.0);
        EXPECT_EQ(h.Get<engine::Text>("Say/Panel/Message")->GetText(), kTyped);
        EXPECT_EQ(h.Get<engine::InputField>("Field")->text(), std::string(target) == "@Field" ? kTyped : "");
    }
}

// The tap or Enter that answers a line presses nothing under it and counts as over the UI for scene taps;
// the press after it reaches the button as usual. A press while the line types is not the line's.
TEST(SayLineAnswer, TheAnsweringPressReachesNothingElse) {
    for (const char* press : {"tap UI/Button", "press Submit"}) {
        SCOPED_TRACE(press);
        Harness h(game::RegisterAllTypes);
        std::string scene = saytest::Scene(Say(kLine) + R"(, {"command": "Log", "text": "after line"})");
        scene.replace(scene.find(R"({"name": "Target")"), 0, R"(
            {"name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"firstSelected": "@UI/Button"}}]},
            {"name": "UI", "components": [{"type": "Canvas"}], "children": [
              {"name": "Button", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [-300, -700],
                  "sizeDelta": [200, 120]}}, {"type": "Image"},
                {"type": "Button", "fields": {"onClick": [{"target": "@Story", "call": "Flowchart.SendMessage", "arg": "pressed"}]}}]}]}, )");
        scene.replace(scene.find(R"("blocks": [)") + 11, 0,
                      R"({"name": "Pressed", "event": "message", "message": "pressed", "commands": [{"command": "Log", "text": "pressed"}]}, )");
        ASSERT_TRUE(h.LoadText(scene));
        engine::Input& input = h.runtime().input();
        h.Input(fmt::format("0.5 {0}\n1.5 {0}\n3 {0}", press));
        h.RunUntil(0.5);
        EXPECT_EQ(h.log().Count("pressed"), 1) << "while the line types the press is the button's";
        h.RunUntil(1.5);
        EXPECT_TRUE(input.IsPointerOverUI()) << "a scene object under the finger would take the answer";
        h.RunUntil(2.1);
        EXPECT_TRUE(h.log().Contains("after line"));
        EXPECT_EQ(h.log().Count("pressed"), 1) << "the answer pressed the button";
        h.RunUntil(3);
        EXPECT_EQ(h.log().Count("pressed"), 2);
    }
}

// The story stopping the block ends the line where it is: no more typing, and a tap fades nothing.
TEST_F(SayLine, StoppingTheBlockEndsTheTypingAndTheWaitForTheTap) {
    ASSERT_TRUE(Load(Say(kLine) + R"(, {"command": "Log", "text": "after line"})"));
    h.RunUntil(0.5);
    h.Get<engine::Flowchart>("Story")->StopAllBlocks();
    std::string typed = Message();
    h.Input("1.5 tap-screen 100 100");
    h.RunUntil(2.5);
    EXPECT_EQ(Message(), typed);
    EXPECT_NE(typed, kTyped);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel"), 1);
    EXPECT_FLOAT_EQ(Alpha("Say/Panel/Icon"), 0);
    EXPECT_FALSE(h.log().Contains("after line"));
}

TEST(SayLineLoad, MissingOrWrongReferencesAreRefusedWithTheFileAndPlace) {
    struct Case {
        const char* from;
        const char* to;
        const char* place;
        const char* says;
    } cases[] = {
        {R"("sayPanel": "@Say/Panel")", R"("sayPanel": null)", "/blocks/0/commands/0/sayPanel", "SayDO needs 'sayPanel'"},
        {R"("sayCanvas": "@Say")", R"("sayCanvas": "@Target")", "/blocks/0/commands/0/sayCanvas", "'Target' has no Canvas component"},
        {R"("kuti": "@Say/Kuti")", R"("kuti": "@Target")", "/blocks/0/commands/0/kuti", "'Target' has no Image component"},
        {R"("txtMessage": "@Say/Panel/Message",)", "", "/blocks/0/commands/0/txtMessage", "SayDO needs 'txtMessage'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        std::string command = Say(kLine);
        command.replace(command.find(c.from), std::string(c.from).size(), c.to);
        Harness h(game::RegisterAllTypes);
        auto errors = h.LoadTextErrors(saytest::Scene(command), "talk.json");
        ASSERT_FALSE(errors.empty());
        std::string all;
        for (const auto& e : errors) all += e.ToString() + "\n";
        EXPECT_NE(all.find(c.place), std::string::npos) << all;
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
    }
}

}  // namespace

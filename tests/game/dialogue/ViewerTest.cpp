// The two message viewers: typing, the tap that completes a message and the one that moves on, the
// repeated typing without taps, the story-driven viewer that a single later tap closes, and taps that
// reach nothing else while a viewer answers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.hpp"
#include "game/GameTypes.hpp"
#include "game/dialogue/TextMessageViewer.hpp"
#include "tests/support/Harness.hpp"

using engine::test::Harness;
using engine::test::kFrameStep;

namespace {

const char* kDone = "全文表示 完了";

struct Viewer : ::testing::Test {
    Harness h{game::RegisterAllTypes};
    game::TextMessageViewer* viewer = nullptr;
    // The list may be replaced before the first frame, when the viewer starts.
    void Load(std::vector<std::string> messages = {"こんにちは", "またね"}) {
        ASSERT_TRUE(h.LoadFile(engine::test::FixturePath("game/dialogue/fixtures/viewer.json")));
        viewer = h.Get<game::TextMessageViewer>("Messages");
        viewer->messageList = std::move(messages);
    }
    std::string Label() { return h.Get<engine::Text>("UI/Label")->GetText(); }
    bool IconShown() { return h.Find("UI/Icon")->activeSelf(); }
};

TEST_F(Viewer, WithoutATapTheTypingRepeatsAndLogsEveryTypingTime) {
    Load();
    h.RunUntil(0.5 - kFrameStep);  // 5 characters at 0.1 s
    EXPECT_EQ(h.log().Count(kDone), 0);
    EXPECT_NE(Label(), "こんにちは");
    h.RunUntil(0.5);
    EXPECT_EQ(h.log().Count(kDone), 1);
    EXPECT_EQ(Label(), "こんにちは");
    h.RunUntil(1.5);
    EXPECT_EQ(h.log().Count(kDone), 3);
    EXPECT_EQ(Label(), "こんにちは");
    EXPECT_FALSE(IconShown());
}

TEST_F(Viewer, TheFirstTapCompletesTheSecondMovesOnAndAfterTheLastTapsDoNothing) {
    Load();
    h.Input("0.2 tap-screen 100 100\n"   // completes "こんにちは"
            "0.5 tap-screen 100 100\n"   // moves on to "またね"
            "1.0 tap-screen 100 100\n"   // completes it (typed by 0.8, but still counts as the first tap)
            "1.1 tap-screen 100 100\n"   // moves on: that was the last
            "1.5 tap-screen 100 100");
    h.RunUntil(0.2);
    EXPECT_EQ(Label(), "こんにちは");
    EXPECT_FALSE(IconShown());
    h.Frame();
    EXPECT_TRUE(IconShown());

    h.RunUntil(0.5);
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(Label(), "");  // the next message types from an empty label
    EXPECT_EQ(h.log().Count(kDone), 0);  // the completing tap killed the typing before its end
    h.RunUntil(0.8);
    EXPECT_EQ(Label(), "またね");
    EXPECT_EQ(h.log().Count(kDone), 1);

    h.RunUntil(1.1);
    EXPECT_FALSE(IconShown());
    EXPECT_TRUE(viewer->isDisplayedAllMessage);
    h.RunUntil(2.5);
    EXPECT_EQ(Label(), "またね");
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(viewer->messageListIndex, 2);
    EXPECT_EQ(h.log().Count(kDone), 1);
}

// The taps that complete and move on are the viewer's alone; once the last message is answered, the
// next tap reaches the button under the finger again.
TEST_F(Viewer, ItsTapsDoNotPressTheButtonUnderThemUntilTheLastMessageIsAnswered) {
    Load();
    h.Input("0.2 tap UI/Button\n0.5 tap UI/Button\n1.0 tap UI/Button\n1.1 tap UI/Button\n1.5 tap UI/Button");
    h.RunUntil(1.1);
    EXPECT_TRUE(viewer->isDisplayedAllMessage);
    EXPECT_TRUE(h.Find("Marker")->activeSelf());
    h.RunUntil(1.5);
    EXPECT_FALSE(h.Find("Marker")->activeSelf());
}

TEST_F(Viewer, AnEmptyMessageTakesAnyTapAsTheOneThatMovesOn) {
    Load({"", "次"});
    h.Input("0 tap-screen 100 100");  // before the icon shows
    h.Frame(2);
    EXPECT_EQ(viewer->messageListIndex, 1);
    EXPECT_FALSE(IconShown());
    h.RunUntil(0.2);
    EXPECT_EQ(Label(), "次");
}

TEST_F(Viewer, AnEmptyListShowsNothingAndIgnoresTaps) {
    Load({});
    h.Input("0.2 tap-screen 100 100\n0.4 tap-screen 100 100");
    h.RunUntil(1);
    EXPECT_EQ(Label(), "");
    EXPECT_FALSE(IconShown());
    EXPECT_FALSE(viewer->isDisplayedAllMessage);
    EXPECT_EQ(h.log().Count(kDone), 0);
}

struct FlowchartViewer : ::testing::Test {
    Harness h{game::RegisterAllTypes};
    const std::string line = "焚き火のそばで鳥が歌い、波が寄せては返す。星がひとつ、またひとつと空に灯るよね。";
    void SetUp() override {
        ASSERT_TRUE(h.LoadFile(engine::test::FixturePath("game/dialogue/fixtures/flowchart-viewer.json")));
    }
    std::string Label() { return h.Get<engine::Text>("UI/Panel/Label")->GetText(); }
    std::string Source() { return h.Get<engine::Text>("UI/SayText")->GetText(); }
    bool Shown(const char* path) { return h.Find(path)->activeSelf(); }
};

// The story calls ViewText in the frame of the press on "Show" (0.5); that press does not close it.
TEST_F(FlowchartViewer, TypesForTwoSecondsWhateverTheLengthAndTheTapOfItsFrameDoesNotClose) {
    h.Input("0.5 tap UI/Show");
    h.RunUntil(0.5);
    EXPECT_TRUE(Shown("UI/Panel"));
    EXPECT_FALSE(Shown("UI/Panel/Icon"));
    h.Frame();
    EXPECT_TRUE(Shown("UI/Panel/Icon"));  // while it still types
    EXPECT_NE(Label(), line);
    h.RunUntil(2.5 - kFrameStep);
    EXPECT_NE(Label(), line);
    h.RunUntil(2.5);
    EXPECT_EQ(Label(), line);
    EXPECT_TRUE(Shown("UI/Panel"));
    EXPECT_EQ(Source(), line);
}

TEST_F(FlowchartViewer, ALaterTapClosesAtOnceStopsTheTypingAndEmptiesTheSource) {
    h.Input("0.5 tap UI/Show\n1.0 tap-screen 100 100");
    h.RunUntil(1.0);
    EXPECT_FALSE(Shown("UI/Panel"));
    EXPECT_FALSE(Shown("UI/Panel/Icon"));
    EXPECT_EQ(Source(), "");
    std::string typed = Label();
    EXPECT_FALSE(typed.empty());
    EXPECT_NE(typed, line);
    h.RunUntil(3);
    EXPECT_EQ(Label(), typed);  // the typing was stopped, not completed
}

// The line sits over the button that opened it: the tap that closes it must not open it again, and the
// tap after it does.
TEST_F(FlowchartViewer, TheTapThatClosesTheLineDoesNotPressTheButtonUnderIt) {
    h.Input("0.5 tap UI/Show\n1.0 tap UI/Show\n1.5 tap UI/Show");
    h.RunUntil(1.1);
    EXPECT_FALSE(Shown("UI/Panel"));
    EXPECT_FALSE(Shown("UI/Panel/Icon"));
    const std::string typed = Label();
    h.RunUntil(1.4);
    EXPECT_EQ(Label(), typed);  // the line was not opened again behind the closed panel
    h.RunUntil(1.5);
    EXPECT_TRUE(Shown("UI/Panel"));
}

TEST_F(FlowchartViewer, ATapIsNotCountedWhileTheSourceHasAnotherLength) {
    h.Input("0.5 tap UI/Show\n1.1 tap-screen 100 100\n1.5 tap-screen 100 100");
    h.RunUntil(1.0);
    h.Get<engine::Text>("UI/SayText")->SetText("短い");
    h.RunUntil(1.2);
    EXPECT_TRUE(Shown("UI/Panel"));
    h.Get<engine::Text>("UI/SayText")->SetText(line);
    h.RunUntil(1.5);
    EXPECT_FALSE(Shown("UI/Panel"));
}

}  // namespace

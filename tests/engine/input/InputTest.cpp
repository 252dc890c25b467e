/*
 * Feeds presses, touches, axis values and text into an Input and checks what a frame then reads.
 * Events fed between frames show up in the queries once BeginFrame has run, so the tests alternate
 * feeding, BeginFrame and expectations. Edges such as a key going down last one frame, while held
 * state carries on until a release. The last two tests drive the same object through timed script
 * lines, with the harness running the frames.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "tests/support/Harness.hpp"

namespace engine {
namespace {

// A touch outlives its finger by one frame: after PointerUp the count is still 1 with phase Ended,
// so game code can see the lift, and the following BeginFrame removes it.
TEST(Input, ATouchBeginsStaysMovesEndsAndGoes) {
    Input in;
    in.PointerDown({10, 20});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.PointerWentDown());
    EXPECT_TRUE(in.PointerHeld());
    EXPECT_EQ(in.PointerPosition().x, 10);
    EXPECT_EQ(in.PointerPosition().y, 20);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.PointerWentDown());
    in.PointerMove({30, 40});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.PointerPosition().x, 30);
    in.PointerUp();
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.PointerHeld());
}

TEST(Input, QuickTapsBetweenTwoFramesAreNotLost) {
    Input in;
    // Down and up before the frame: the frame still sees the press.
    in.PointerDown({5, 5});
    // The press edge cannot be read from the phase alone: here the touch is already Ended in its
    // first frame, yet PointerWentDown is true.
    in.PointerUp();
    in.BeginFrame();
    EXPECT_TRUE(in.PointerWentDown());
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    // Up and down again before the frame: a new press of a finger that stays down.
    in.PointerDown({1, 1});
    in.BeginFrame();
    in.PointerUp();
    in.PointerDown({2, 2});
    in.BeginFrame();
    EXPECT_TRUE(in.PointerWentDown());
    // The lift in the middle must not end the touch afterwards: one touch remains, and with no new
    // events it turns Stationary.
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(Input, TouchesKeepTheirOrderAndFingerIdsAndOnlyTheFirstIsThePrimaryPointer) {
    Input in;
    // Finger 7 lands a frame before finger 3, so index order follows arrival and not the id. The
    // primary pointer stays with finger 7, which is why finger 3's Began raises no
    // PointerWentDown.
    in.PointerDown({100, 100}, 7);
    in.BeginFrame();
    in.PointerDown({200, 200}, 3);
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);
    EXPECT_EQ(in.GetTouch(1).fingerId, 3);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(in.PointerWentDown());
    in.PointerMove({250, 250}, 3);
    in.BeginFrame();
    EXPECT_EQ(in.PointerPosition().x, 100);  // the second finger does not move the primary pointer
}

TEST(Input, KeysAndNamedInputsGoDownForOneFrameAndStayHeld) {
    Input in;
    in.KeyDown(Key::Space);
    // The result tells whether the name is accepted, and it comes back at once, before any
    // BeginFrame.
    EXPECT_TRUE(in.ButtonDown("Submit"));
    EXPECT_FALSE(in.ButtonDown("Fire"));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetButtonDown("Submit"));
    // Enter was not fed as a key; it reads as down as a result of the feeds above.
    EXPECT_TRUE(in.GetKeyDown(Key::Enter));
    EXPECT_FALSE(in.GetButtonDown("Start"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_TRUE(in.GetButton("Submit"));
    // A key already held does not go down again.
    in.KeyDown(Key::Space);
    in.BeginFrame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    in.KeyUp(Key::Space);
    in.ButtonUp("Submit");
    // Pressed and released between two frames: down in that frame, not held.
    in.ButtonDown("Start");
    in.ButtonUp("Start");
    in.BeginFrame();
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetButton("Submit"));
    EXPECT_TRUE(in.GetButtonDown("Start"));
    EXPECT_FALSE(in.GetButton("Start"));
}

// Keys for the same direction do not add up (Right and D give 1, not 2), opposite ones cancel to
// 0, and the two axes are independent: Up with A gives -1 and 1.
TEST(Input, RawAxesFromArrowsWasdAndHeldValues) {
    const struct {
        std::vector<Key> keys;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0, 0},
        {{Key::Right}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Left, Key::Right}, 0, 0},
        {{Key::Right, Key::D}, 1, 0},
        {{Key::Up, Key::A}, -1, 1},
        {{Key::S}, 0, -1},
        {{Key::Down, Key::W}, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh Input for each case, so that no held key leaks into the next one.
        Input in;
        for (Key k : c.keys) in.KeyDown(k);
        in.BeginFrame();
        EXPECT_EQ(in.GetAxisRaw("Horizontal"), c.horizontal) << c.keys.size();
        EXPECT_EQ(in.GetAxisRaw("Vertical"), c.vertical) << c.keys.size();
    }
    Input in;
    // The fed value and the arrow key both push left, -1 and -1, which the axis limits to -1. An
    // unknown axis name is refused here and reads as 0 below.
    EXPECT_TRUE(in.SetAxis("Horizontal", -1));
    EXPECT_FALSE(in.SetAxis("Sideways", 1));
    in.KeyDown(Key::Left);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1);  // clamped, not -2
    EXPECT_EQ(in.GetAxisRaw("Sideways"), 0);
    // Both sources must be let go, as either one alone would keep the axis at -1.
    in.KeyUp(Key::Left);
    in.SetAxis("Horizontal", 0);
    in.BeginFrame();
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0);
}

TEST(Input, TextTypedThisFrame) {
    Input in;
    // Pieces fed before the same frame are joined in the order they came, and last for that frame
    // only.
    in.Text("デカ");
    in.Text("イトリ");
    in.BeginFrame();
    EXPECT_EQ(in.typedText(), "デカイトリ");
    in.BeginFrame();
    EXPECT_EQ(in.typedText(), "");
}

TEST(Input, ReleaseAllTakesEffectInOrderAtTheNextFrame) {
    Input in;
    in.PointerDown({1, 1});
    in.KeyDown(Key::Left);
    in.SetAxis("Vertical", 1);
    in.BeginFrame();
    in.KeyDown(Key::Space);
    // The release queues behind the Space press instead of wiping it, so the next frame sees Space
    // go down and yet not be held. It also zeroes the fed axis and ends the touch, which still
    // gets its Ended frame.
    in.ReleaseAll();
    EXPECT_TRUE(in.GetKey(Key::Left));  // this frame is not changed under the game's feet
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));  // fed before the release: it still went down
    EXPECT_FALSE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Left));
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, PointerOverUiIsAnsweredByTheInstalledTest) {
    Input in;
    in.PointerDown({50, 60}, 0);
    in.PointerDown({500, 600}, 1);
    in.BeginFrame();
    EXPECT_FALSE(in.IsPointerOverUI());
    // The test receives the position of the finger asked about, or of the primary pointer when no
    // id is given. Before it is installed the answer is false.
    in.SetPointerOverUiTest([](Vector2 p) { return p.x > 100; });
    EXPECT_FALSE(in.IsPointerOverUI());    // primary pointer at (50, 60)
    EXPECT_TRUE(in.IsPointerOverUI(1));    // finger 1 at (500, 600)
    EXPECT_FALSE(in.IsPointerOverUI(9));   // no such finger
}

// The runner's input lines reach the same state.
TEST(Input, TheRunnersInputLinesFeedTheFrames) {
    test::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": []})"));
    h.Input("0.5 press Start\n1 hold Right 0.5\n1 text はい\n2 axis Vertical -1\n2 tap-screen 540 960\n3 focus-lost\n");
    Input& in = h.runtime().input();
    // RunUntil stops with the frame of the given time still readable, so one-frame edges can be
    // checked directly.
    h.RunUntil(0.5);
    EXPECT_TRUE(in.GetButtonDown("Start"));
    h.Frame();
    EXPECT_FALSE(in.GetButton("Start"));
    h.RunUntil(1);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1);
    EXPECT_EQ(in.typedText(), "はい");
    // The hold runs from 1 for 0.5 seconds, so Right is down at 1.4 and up by 1.6.
    h.RunUntil(1.4);
    EXPECT_TRUE(in.GetKey(Key::Right));
    h.RunUntil(1.6);
    EXPECT_FALSE(in.GetKey(Key::Right));
    h.RunUntil(2);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), -1);
    EXPECT_TRUE(in.PointerWentDown());
    EXPECT_EQ(in.PointerPosition().x, 540);
    EXPECT_EQ(in.PointerPosition().y, 960);
    // The axis has stayed at -1 since 2; losing focus brings it back to 0.
    h.RunUntil(3);
    EXPECT_EQ(in.GetAxisRaw("Vertical"), 0);
}

TEST(Input, TouchLinesHoldMoveAndLiftFingersByTheirIds) {
    test::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"entities": []})"));
    // The finger id is the optional last number; lines without it share one default finger, so the
    // touch-up at 1.6 lifts the one put down at 1.
    h.Input("1 touch-down 100 200\n1.2 touch-down 900 300 2\n1.4 touch-move 150 260\n1.6 touch-up\n1.8 touch-up 2\n");
    Input& in = h.runtime().input();
    h.RunUntil(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_TRUE(in.PointerWentDown());
    h.RunUntil(1.2);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(1).fingerId, 2);
    EXPECT_FALSE(in.PointerWentDown()) << "a second finger is not the primary pointer";
    h.RunUntil(1.4);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.PointerPosition().x, 150);
    EXPECT_EQ(in.PointerPosition().y, 260);
    h.RunUntil(1.6);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    h.RunUntil(1.8);
    // The first finger's ended touch has gone by now, so finger 2 has moved from index 1 to index
    // 0.
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);

    std::vector<InputEvent> events;
    InputScriptError error;
    // In turn: a missing coordinate, a finger above 9, a finger that is no number, and one number
    // too many. Each must fail to parse with a message that states the finger range.
    for (const char* bad : {"1 touch-down 100", "1 touch-move 1 2 10", "1 touch-up x", "1 touch-down 1 2 3 4"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseInputScript(bad, events, error));
        EXPECT_NE(error.message.find("finger, 0 to 9"), std::string::npos) << error.message;
    }
}

}  // namespace
}  // namespace engine

// The walk scene in a real window played with the mouse alone, as a desktop player without a keyboard
// would: the X server carries presses, drags and releases of the left button to the window (and, at the
// end, the window manager's close request), the game answers its lines by clicks, walks by the floating
// stick, inspects the well with the action button and walks home to the campfire. What the player
// would see is read from the running game each frame; the save written at the close holds the walk done.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/app/Log.hpp"
#include "engine/story/Flowchart.hpp"
#include "frontend/WindowRunner.hpp"
#include "game/GameTypes.hpp"
#include "tests/frontend/support/Display.hpp"
#include "tests/frontend/support/XMouse.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// What the player sees, published by the game's frames for the hand on the mouse.
struct Seen {
    std::mutex mutex;
    std::string scene;
    bool talking = false, actionShown = false, walkDone = false;
    int frames = 0;
};

void Watch(engine::Runtime& runtime, Seen& seen) {
    std::lock_guard<std::mutex> lock(seen.mutex);
    seen.scene = runtime.sceneName();
    ++seen.frames;
    engine::Entity* story = runtime.scene().FindPath("Story");
    auto* flowchart = story ? story->GetComponent<engine::Flowchart>() : nullptr;
    seen.talking = flowchart && flowchart->GetBooleanVariable("TalkingNow");
    if (flowchart && flowchart->GetBooleanVariable("walkDone")) seen.walkDone = true;
    engine::Entity* action = runtime.scene().FindPath("TouchControls/Action");
    seen.actionShown = action && action->activeInHierarchy();
}

constexpr float kStickX = 300, kStickY = 1100;   // over nothing but the island
constexpr float kAnswerX = 150, kAnswerY = 1300;  // a click here answers a line and touches nothing else
constexpr float kActionX = 930, kActionY = 880;   // the action button while it shows

// The hand on the mouse: plays the walk by what it sees, each step with a time limit; says where it
// gave up, if it did.
std::string PlayWalk(frontend::test::XMouse& mouse, Seen& seen) {
    auto see = [&](auto what) {
        std::lock_guard<std::mutex> lock(seen.mutex);
        return what(seen);
    };
    // Clicks the answer spot until `done` holds, for at most `seconds`.
    auto answerUntil = [&](std::function<bool(Seen&)> done, int seconds) {
        for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end;) {
            if (see(done)) return true;
            mouse.Click(kAnswerX, kAnswerY);
            std::this_thread::sleep_for(std::chrono::milliseconds(550));
        }
        return see(done);
    };
    // Holds the stick pushed by `dy` until `done` holds, for at most `seconds`.
    auto walkUntil = [&](float dy, std::function<bool(Seen&)> done, int seconds) {
        mouse.Press(kStickX, kStickY);
        for (int i = 1; i <= 4; ++i) {
            mouse.Move(kStickX, kStickY + dy * static_cast<float>(i) / 4);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        bool ok = false;
        for (auto end = Clock::now() + std::chrono::seconds(seconds); !ok && Clock::now() < end;) {
            ok = see(done);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        mouse.Release(kStickX, kStickY + dy);
        return ok;
    };

    if (!answerUntil([](Seen& s) { return s.frames > 15 && !s.talking; }, 30)) return "the arrival's lines did not end";
    if (!walkUntil(200, [](Seen& s) { return s.actionShown; }, 20)) return "the walk did not reach the well";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    mouse.Click(kActionX, kActionY);
    if (!answerUntil([](Seen& s) { return s.walkDone && !s.talking; }, 60)) return "the well's story did not end";
    if (!walkUntil(-200, [](Seen& s) { return s.scene == "campfire"; }, 30)) return "the way home did not reach the campfire";
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the campfire's first frames raise the flag's marker
    return "";
}

}  // namespace

TEST(MouseWalk, TheWalkIsPlayedToTheCampfireWithTheMouseAlone) {
    NEED_DISPLAY();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "emberisle-mouse-walk";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    frontend::CommandLine cmd;
    cmd.scene = std::string(EMBERISLE_CONTENT_DIR) + "/scenes/explore_walk.json";
    cmd.dataDir = dir.string();
    cmd.frames = 30 * 180;  // a limit: the hand closes the window when the walk is over
    Seen seen;
    engine::LogCapture log;
    std::string gaveUp = "no window to play in";
    std::thread hand([&] {
        frontend::test::XMouse mouse;
        if (!mouse.FindWindow("Emberisle", 30)) return;
        gaveUp = PlayWalk(mouse, seen);
        mouse.Close();
    });
    frontend::WindowHooks hooks{.registerTypes = game::RegisterAllTypes,
                                .contributors = {[&](engine::Runtime& r, frontend::DrawList&) { Watch(r, seen); }}};
    int code = frontend::RunWindow(cmd, hooks);
    hand.join();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(gaveUp, "") << "log:\n" << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains("item3を取得した"));
    EXPECT_TRUE(seen.walkDone);
    EXPECT_EQ(seen.scene, "campfire");
    // Closing the window saved the game, with the walk's done marker on.
    std::ifstream file(dir / "settings.json");
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_NE(saved.str().find("\"Chapter2WalkDone\""), std::string::npos) << saved.str();
}

#endif

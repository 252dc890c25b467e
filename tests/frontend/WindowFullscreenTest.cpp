// The real desktop window going into fullscreen and out of it, turned while the screen was full: the
// window must come back in the game's new orientation with the picture filling it, not as the portrait
// window it left with a small picture letterboxed inside.
#include <gtest/gtest.h>

#if EMBERISLE_HAS_WINDOW

#include <GLFW/glfw3.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "frontend/Window.hpp"
#include "tests/frontend/support/Display.hpp"

namespace {

using engine::ScreenOrientation;

struct Size {
    int width = 0, height = 0;
};

Size WindowSize(const frontend::Window& window) {
    Size s;
    glfwGetWindowSize(window.handle(), &s.width, &s.height);
    return s;
}

// The X server applies a new size a few events later; wait for it, but never for long.
bool SettlesTo(const frontend::Window& window, const std::function<bool(Size)>& expected) {
    for (int i = 0; i < 200; ++i) {
        frontend::Window::PollEvents();
        if (expected(WindowSize(window))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct Turn {
    const char* name;
    ScreenOrientation whileFull;
    Size expected;
};

TEST(WindowFullscreen, LeavingItComesBackInTheOrientationTheGameTurnedToWithThePictureFillingTheWindow) {
    NEED_DISPLAY();
    for (const Turn& turn : {Turn{"turned to landscape", ScreenOrientation::LandscapeLeft, {720, 405}},
                             Turn{"left portrait", ScreenOrientation::Portrait, {405, 720}}}) {
        SCOPED_TRACE(turn.name);
        frontend::Window window;
        std::string whyNot;
        ASSERT_TRUE(window.Create({}, whyNot)) << whyNot;
        ASSERT_TRUE(SettlesTo(window, [](Size s) { return s.width == 405 && s.height == 720; }));

        window.ToggleFullscreen();
        ASSERT_TRUE(window.fullscreen());
        ASSERT_TRUE(SettlesTo(window, [](Size s) { return s.width != 405 || s.height != 720; }))
            << "the window never took the screen's size";
        window.SetOrientation(turn.whileFull);
        window.ToggleFullscreen();
        EXPECT_FALSE(window.fullscreen());

        EXPECT_TRUE(SettlesTo(window, [&](Size s) {
            return s.width == turn.expected.width && s.height == turn.expected.height;
        })) << "the window came back at " << WindowSize(window).width << "x" << WindowSize(window).height;
        int fbWidth = 0, fbHeight = 0;
        window.FramebufferSize(fbWidth, fbHeight);
        frontend::PixelBox picture = window.Picture();
        // The picture's aspect is the window's own, so it fills it up to a rounding pixel.
        EXPECT_GE(picture.width, fbWidth - 1);
        EXPECT_GE(picture.height, fbHeight - 1);
    }
}

}  // namespace

#endif

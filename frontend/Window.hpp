// The desktop window: GLFW with an OpenGL ES 2 context (what WebGL 1 offers, so the browser build draws
// with the same renderer). Portrait 405x720 by default and resizable; the picture is letterboxed inside
// whatever size the player gives it. Switching orientation swaps the windowed size; fullscreen uses the
// monitor's current mode and leaving it restores the windowed place and size, turned to the game's
// orientation if that changed while the screen was full.
//
// Events reach the front end through the handlers below, called from PollEvents/WaitEvents on the main
// thread, between frames.
#pragma once

#include <functional>
#include <string>

#include "engine/app/App.hpp"
#include "frontend/Letterbox.hpp"

struct GLFWwindow;

namespace frontend {

struct WindowConfig {
    int width = 405;
    int height = 720;
    std::string title = "Emberisle";
};

struct WindowHandlers {
    std::function<void(int key, int scancode, int action, int mods)> key;
    std::function<void(unsigned int codepoint)> character;
    std::function<void(int button, int action, int mods)> mouseButton;
    std::function<void(double x, double y)> cursor;
    // A finger of a touch screen (the browser's; GLFW has none): phase 0 down, 1 moved, 2 up, at a place
    // in the same pixels as the cursor. Finger ids are small numbers, reused once a finger has lifted.
    std::function<void(int finger, int phase, double x, double y)> touch;
    std::function<void(bool focused)> focus;
    std::function<void(bool iconified)> iconify;
    std::function<void()> close;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current; false with a reason (no display, no GL ES 2).
    bool Create(const WindowConfig& config, std::string& whyNot);
    GLFWwindow* handle() const { return window_; }
    WindowHandlers& handlers() { return handlers_; }

    void SetOrientation(engine::ScreenOrientation orientation);
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    void FramebufferSize(int& width, int& height) const;
    // The letterboxed picture for the current framebuffer and orientation.
    PixelBox Picture() const;
    CursorMapping Mapping() const;
    void SwapBuffers();

    // A browser may take the GL context away (a phone in the background, a GPU reset) and later give it
    // back empty. While it is lost nothing may be drawn or made; each time it comes back every GL object
    // must be made again, which `contextRestores` counting up tells the renderer's owner. The platform's
    // events call the two setters; a desktop context is never lost.
    bool contextLost() const { return contextLost_; }
    int contextRestores() const { return contextRestores_; }
    void ContextLost() { contextLost_ = true; }
    void ContextRestored() {
        contextLost_ = false;
        ++contextRestores_;
    }

    static void PollEvents();
    static void WaitEvents(double timeoutSeconds);

private:
    static void InstallCallbacks(GLFWwindow* w);

    GLFWwindow* window_ = nullptr;
    WindowHandlers handlers_;
    engine::ScreenOrientation orientation_ = engine::ScreenOrientation::Portrait;
    bool fullscreen_ = false;
    bool contextLost_ = false;
    int contextRestores_ = 0;
    // Where the desktop window stood before fullscreen; a page's canvas has no such place to go back to.
    [[maybe_unused]] int savedX_ = 0, savedY_ = 0, savedWidth_ = 0, savedHeight_ = 0;
};

}  // namespace frontend

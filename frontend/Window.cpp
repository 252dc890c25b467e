/*
 * Opens a GLFW window with an OpenGL ES 2 context and forwards its events to the handlers the
 * owner has set. Create has to succeed first: it stores the Window in the GLFW user pointer, and
 * the callbacks find their way back through that pointer while PollEvents or WaitEvents runs. The
 * current orientation decides both the shape of the window and the letterboxed picture, and
 * Mapping bundles the sizes needed to relate the cursor to that picture.
 */
#include "frontend/Window.hpp"

#include <GLFW/glfw3.h>

#include <utility>

namespace frontend {

namespace {

// GLFW's error callback carries no window or user pointer, so the text is kept at file scope,
// where Create can read it after a failed call.
std::string lastGlfwError;

void OnGlfwError(int code, const char* description) {
    lastGlfwError = description ? description : ("GLFW error " + std::to_string(code));
}

Window* Owner(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

}  // namespace

// A non-null window_ means Create succeeded, so GLFW is still running and must be terminated here.
// A failed Create leaves it null, having terminated GLFW itself where that was needed.
Window::~Window() {
    if (window_) glfwDestroyWindow(window_);
    if (window_) glfwTerminate();
}

bool Window::Create(const WindowConfig& config, std::string& whyNot) {
    // Set before glfwInit, which GLFW allows, so that a failing init also leaves its reason in
    // lastGlfwError.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        whyNot = "cannot open a window: " + (lastGlfwError.empty() ? std::string("no display") : lastGlfwError);
        return false;
    }
    // Hints affect only windows created after them, so they all come before glfwCreateWindow; the
    // second attempt below keeps them and changes just the context API.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_FALSE);
    window_ = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    if (!window_) {
        // Some drivers offer GL ES only through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        window_ = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    }
    if (!window_) {
        whyNot = "cannot create a window with OpenGL ES 2: " + lastGlfwError;
        glfwTerminate();
        return false;
    }
    // Must be set before any callback can fire, since Owner's result is dereferenced unchecked.
    // The class cannot be copied, so the stored address stays right.
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    // Applies to the current context, hence after glfwMakeContextCurrent. An interval of 1 makes a
    // buffer swap wait for one screen refresh.
    glfwSwapInterval(1);
    // The picture keeps its aspect by letterboxing, so any size is allowed; only tiny ones are not.
    glfwSetWindowSizeLimits(window_, 90, 90, GLFW_DONT_CARE, GLFW_DONT_CARE);
    InstallCallbacks(window_);
    return true;
}

// GLFW takes plain function pointers, so the lambdas capture nothing and look up the Window by its
// user pointer. The handler is read at each event, so it may be set or replaced after Create; an
// empty one drops the event.
void Window::InstallCallbacks(GLFWwindow* w) {
    glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int scancode, int action, int mods) {
        if (auto& h = Owner(win)->handlers_.key) h(key, scancode, action, mods);
    });
    glfwSetCharCallback(w, [](GLFWwindow* win, unsigned int cp) {
        if (auto& h = Owner(win)->handlers_.character) h(cp);
    });
    glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int mods) {
        if (auto& h = Owner(win)->handlers_.mouseButton) h(button, action, mods);
    });
    glfwSetCursorPosCallback(w, [](GLFWwindow* win, double x, double y) {
        if (auto& h = Owner(win)->handlers_.cursor) h(x, y);
    });
    glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
        if (auto& h = Owner(win)->handlers_.focus) h(focused == GLFW_TRUE);
    });
    glfwSetWindowIconifyCallback(w, [](GLFWwindow* win, int iconified) {
        if (auto& h = Owner(win)->handlers_.iconify) h(iconified == GLFW_TRUE);
    });
    glfwSetWindowCloseCallback(w, [](GLFWwindow* win) {
        // The game decides when the window goes: the quit frame (and its save) runs first.
        glfwSetWindowShouldClose(win, GLFW_FALSE);
        if (auto& h = Owner(win)->handlers_.close) h();
    });
}

void Window::SetOrientation(engine::ScreenOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    // In fullscreen the new orientation is only recorded: Picture uses it at once, and
    // ToggleFullscreen turns the saved size on the way back.
    if (fullscreen_ || !window_) return;
    int w = 0, h = 0;
    glfwGetWindowSize(window_, &w, &h);
    int turnedW = w, turnedH = h;
    TurnWindowSize(turnedW, turnedH, orientation);
    if (turnedW != w) glfwSetWindowSize(window_, turnedW, turnedH);
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    if (!fullscreen_) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        // Without a monitor or its video mode the window simply stays as it is, and fullscreen_
        // remains false.
        if (!mode) return;
        // Place and size are read before the switch, because afterwards GLFW would report those of
        // the full screen.
        glfwGetWindowPos(window_, &savedX_, &savedY_);
        glfwGetWindowSize(window_, &savedWidth_, &savedHeight_);
        glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
        fullscreen_ = true;
    } else {
        // The game may have turned while the screen was full: the window comes back turned with it.
        TurnWindowSize(savedWidth_, savedHeight_, orientation_);
        glfwSetWindowMonitor(window_, nullptr, savedX_, savedY_, savedWidth_, savedHeight_, 0);
        fullscreen_ = false;
    }
}

void Window::FramebufferSize(int& width, int& height) const {
    width = height = 0;
    if (window_) glfwGetFramebufferSize(window_, &width, &height);
}

PixelBox Window::Picture() const {
    int w, h;
    FramebufferSize(w, h);
    return FitPicture(w, h, PictureAspect(orientation_));
}

// Window size is in screen coordinates and framebuffer size in pixels, and they can differ: at a
// display scale of 2, a 405x720 window may have an 810x1440 framebuffer. Cursor positions come in
// the former, the picture box in the latter, so both sizes are handed over.
CursorMapping Window::Mapping() const {
    CursorMapping m;
    if (!window_) return m;
    glfwGetWindowSize(window_, &m.windowWidth, &m.windowHeight);
    FramebufferSize(m.framebufferWidth, m.framebufferHeight);
    m.picture = Picture();
    return m;
}

void Window::SwapBuffers() {
    if (window_) glfwSwapBuffers(window_);
}

void Window::PollEvents() { glfwPollEvents(); }
void Window::WaitEvents(double timeoutSeconds) { glfwWaitEventsTimeout(timeoutSeconds); }

}  // namespace frontend

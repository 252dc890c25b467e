// frontend::Window in a browser: the page's one canvas with a WebGL 1 context (GL ES 2 for the renderer).
// The page (page.js) owns the DOM side: it keeps the canvas at the size of the screen in device pixels,
// turns it a quarter turn when the game wants landscape on a screen that stays portrait, and turns touch,
// mouse, key, text and visibility events into calls of the entry points at the end of this file, which
// hand them to the window's handlers as GLFW codes, so that the desktop's InputBridge serves both. The
// context's loss and return reach the window's context state (Window.hpp).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLFW/glfw3.h>

#include "engine/app/Log.hpp"
#include "frontend/Utf8.hpp"
#include "frontend/Window.hpp"

namespace frontend {

namespace {

Window* theWindow = nullptr;  // a page has one canvas
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;

EM_JS(void, emberisle_fit_canvas, (int landscape), {
    if (typeof Emberisle !== 'undefined' && Emberisle.fitCanvas) Emberisle.fitCanvas(landscape !== 0);
});

// A phone may drop the page's WebGL context (in the background, on a GPU reset). Returning true makes
// the browser keep the canvas able to get it back (the lost event's default is prevented); the frame loop
// stops drawing meanwhile and has the renderer make everything again once it is restored.
EM_BOOL OnContextLost(int, const void*, void*) {
    if (theWindow) theWindow->ContextLost();
    engine::Log("render: the GL context was lost; the game goes on undrawn until it comes back");
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void*) {
    if (theWindow) theWindow->ContextRestored();
    return EM_TRUE;
}

}  // namespace

Window::~Window() {
    if (context) emscripten_webgl_destroy_context(context);
    context = 0;
    if (theWindow == this) theWindow = nullptr;
}

bool Window::Create(const WindowConfig&, std::string& whyNot) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The renderer is plain GL ES 2; turning on every extension the browser offers (the default) took
    // about 25 ms of the page's start. One that is needed later is turned on by name.
    attributes.enableExtensionsByDefault = EM_FALSE;
    context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        whyNot = "this browser offers no WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnContextRestored);
    theWindow = this;
    emberisle_fit_canvas(0);
    return true;
}

void Window::InstallCallbacks(GLFWwindow*) {}

void Window::SetOrientation(engine::ScreenOrientation orientation) {
    orientation_ = orientation;
    // Every frame: the page also follows the screen's own size and turns.
    emberisle_fit_canvas(orientation == engine::ScreenOrientation::LandscapeLeft ? 1 : 0);
}

// The browser decides about fullscreen (a gesture and its own controls); the page fills the screen anyway.
void Window::ToggleFullscreen() {}

void Window::FramebufferSize(int& width, int& height) const {
    width = height = 0;
    if (context) emscripten_get_canvas_element_size("#canvas", &width, &height);
}

PixelBox Window::Picture() const {
    int w, h;
    FramebufferSize(w, h);
    return FitPicture(w, h, PictureAspect(orientation_));
}

// The page reports positions in canvas pixels already (turned with the canvas), so the mapping is 1:1.
CursorMapping Window::Mapping() const {
    CursorMapping m;
    FramebufferSize(m.framebufferWidth, m.framebufferHeight);
    m.windowWidth = m.framebufferWidth;
    m.windowHeight = m.framebufferHeight;
    m.picture = Picture();
    return m;
}

// The browser presents the canvas when the animation callback returns.
void Window::SwapBuffers() {}
void Window::PollEvents() {}
void Window::WaitEvents(double) {}

}  // namespace frontend

// Entry points for page.js. Positions are canvas pixels, origin top left.
extern "C" {

EMSCRIPTEN_KEEPALIVE void emberisle_pointer(int phase, double x, double y) {
    frontend::Window* w = frontend::theWindow;
    if (!w) return;
    frontend::WindowHandlers& h = w->handlers();
    if (h.cursor) h.cursor(x, y);
    if (phase == 0 && h.mouseButton) h.mouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    if (phase == 2 && h.mouseButton) h.mouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
}

// One finger of the canvas's touches, by the small id the page gives it; phase 0 down, 1 moved, 2 up.
EMSCRIPTEN_KEEPALIVE void emberisle_touch(int finger, int phase, double x, double y) {
    frontend::Window* w = frontend::theWindow;
    if (w && w->handlers().touch) w->handlers().touch(finger, phase, x, y);
}

// `action`: 1 pressed, 0 released, 2 held and repeated by the keyboard.
EMSCRIPTEN_KEEPALIVE void emberisle_key(int glfwKey, int action, int mods) {
    frontend::Window* w = frontend::theWindow;
    int glfwAction = action == 2 ? GLFW_REPEAT : action == 1 ? GLFW_PRESS : GLFW_RELEASE;
    if (w && w->handlers().key) w->handlers().key(glfwKey, 0, glfwAction, mods);
}

EMSCRIPTEN_KEEPALIVE void emberisle_text(const char* utf8) {
    frontend::Window* w = frontend::theWindow;
    if (!w || !w->handlers().character || !utf8) return;
    for (std::uint32_t cp : frontend::DecodeUtf8(utf8)) w->handlers().character(cp);
}

EMSCRIPTEN_KEEPALIVE void emberisle_focus(int focused) {
    frontend::Window* w = frontend::theWindow;
    if (w && w->handlers().focus) w->handlers().focus(focused != 0);
}

EMSCRIPTEN_KEEPALIVE void emberisle_hidden(int hidden) {
    frontend::Window* w = frontend::theWindow;
    if (w && w->handlers().iconify) w->handlers().iconify(hidden != 0);
}

}  // extern "C"

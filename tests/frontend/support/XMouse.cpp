/*
 * Drives a window from outside by sending it synthetic X events. FindWindow must succeed first: it
 * polls the window tree for the title and stores the window that the other calls target, and until
 * then they do nothing. Press, Release and Move go through Send, which converts the position and
 * fills in the event. They share held_, so a Move between Press and Release is sent as a drag.
 */
#include "tests/frontend/support/XMouse.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace frontend::test {
namespace {

Display* D(void* d) { return static_cast<Display*>(d); }

// Searches depth first, the window itself before its children, and returns the first whose title
// matches exactly, or 0 if none does.
Window Named(Display* d, Window w, const std::string& name) {
    char* title = nullptr;
    bool match = XFetchName(d, w, &title) && title && name == title;
    if (title) XFree(title);
    if (match) return w;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) found = Named(d, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

}  // namespace

XMouse::XMouse() : display_(XOpenDisplay(nullptr)) {}

XMouse::~XMouse() {
    if (display_) XCloseDisplay(D(display_));
}

bool XMouse::FindWindow(const std::string& title, int seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Without a display connection the loop is skipped and the answer is false at once.
    while (display_ && std::chrono::steady_clock::now() < end) {
        window_ = Named(D(display_), DefaultRootWindow(D(display_)), title);
        if (window_) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void XMouse::Move(float x, float y) { Send(MotionNotify, x, y); }

void XMouse::Press(float x, float y) {
    // Sent before held_ is set, so the pointer arrives as plain motion and not as a drag.
    Move(x, y);
    Send(ButtonPress, x, y);
    held_ = true;
}

void XMouse::Release(float x, float y) {
    // Still held here, so this motion ends the drag at the release point.
    Move(x, y);
    Send(ButtonRelease, x, y);
    held_ = false;
}

void XMouse::Click(float x, float y) {
    Press(x, y);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    Release(x, y);
}

void XMouse::Close() {
    if (!display_ || !window_) return;
    XEvent e{};
    // Asks the program to close through the window manager protocol instead of destroying its
    // window, so its own close handling runs.
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(D(display_), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(D(display_), "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(D(display_), window_, False, NoEventMask, &e);
    XFlush(D(display_));
}

void XMouse::Send(int type, float refX, float refY) {
    if (!display_ || !window_) return;
    Display* d = D(display_);
    // Scales to window pixels and flips y, since X counts from the top: (540, 960) becomes (202,
    // 360), and refY 1920 becomes 0.
    int x = static_cast<int>(refX * 405 / 1080), y = static_cast<int>((1920 - refY) * 720 / 1920);
    XEvent e{};
    e.type = type;
    // Generic because motion and button events are separate structs that share these field names.
    auto fill = [&](auto& ev, unsigned int state) {
        ev.display = d;
        ev.window = window_;
        ev.root = DefaultRootWindow(d);
        ev.x = ev.x_root = x;
        ev.y = ev.y_root = y;
        ev.same_screen = True;
        ev.state = state;
        ev.time = CurrentTime;
    };
    long mask = 0;
    if (type == MotionNotify) {
        fill(e.xmotion, held_ ? Button1Mask : 0);
        mask = held_ ? (PointerMotionMask | ButtonMotionMask) : PointerMotionMask;
    } else {
        // X reports the button state from just before the event, so a press carries no button and
        // a release carries button 1.
        fill(e.xbutton, type == ButtonRelease ? Button1Mask : 0);
        e.xbutton.button = Button1;
        mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    }
    XSendEvent(d, window_, True, mask, &e);
    // Xlib buffers requests; without the flush the event could wait here while the test sleeps.
    XFlush(d);
}

}  // namespace frontend::test

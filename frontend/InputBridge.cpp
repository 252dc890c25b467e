/*
 * Registers callbacks on the window that turn its events into calls on the runtime's input and
 * app. Between events it keeps the last cursor position, whether the left button is a live touch,
 * and a queue of window commands that waits until TakeCommands empties it. The callbacks capture
 * this object's address and use plain pointers to the runtime and window, so all three must stay
 * alive and in place while events can arrive.
 */
#include "frontend/InputBridge.hpp"

#include <GLFW/glfw3.h>

#include "frontend/Utf8.hpp"

namespace frontend {

InputBridge::InputBridge(engine::Runtime& runtime, Window& window) : runtime_(&runtime), window_(&window) {
    WindowHandlers& h = window.handlers();
    h.key = [this](int key, int, int action, int mods) { OnKey(key, action, mods); };
    h.character = [this](unsigned int cp) {
        std::string utf8;
        AppendUtf8(utf8, cp);
        runtime_->input().Text(utf8);
    };
    h.mouseButton = [this](int button, int action, int) { OnMouseButton(button, action); };
    h.cursor = [this](double x, double y) { OnCursor(x, y); };
    h.focus = [this](bool focused) {
        if (!focused) {
            runtime_->input().ReleaseAll();
            // ReleaseAll has already ended the touch; with the flag cleared, the later button
            // release and any cursor motion send nothing for it.
            pointerDown_ = false;
        }
        runtime_->app().RaiseFocus(focused);
    };
    h.iconify = [this](bool iconified) {
        if (iconified == iconified_) return;
        iconified_ = iconified;
        runtime_->app().RaisePause(iconified);
    };
    h.close = [this] {
        if (closeRequested_) return;
        closeRequested_ = true;
        runtime_->app().RaiseQuit();
    };
}

std::vector<WindowCommand> InputBridge::TakeCommands() {
    std::vector<WindowCommand> out;
    out.swap(commands_);
    return out;
}

void InputBridge::OnKey(int key, int action, int mods) {
    WindowCommand command = WindowCommandFor(key, action, mods);
    if (command != WindowCommand::None) {
        commands_.push_back(command);
        return;  // Alt+Enter is the window's, not a Submit
    }
    engine::Key k;
    if (!MapKey(key, k)) return;
    if (action == GLFW_PRESS) runtime_->input().KeyDown(k);
    else if (action == GLFW_RELEASE) runtime_->input().KeyUp(k);
    else if (action == GLFW_REPEAT && RepeatsWhileHeld(k)) {
        // A repeat goes out as a release and then a press, so the key ends up held and its real
        // release still has a match.
        runtime_->input().KeyUp(k);
        runtime_->input().KeyDown(k);
    }
}

void InputBridge::OnMouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    engine::Vector2 p;
    bool inside = CursorToScreen(window_->Mapping(), cursorX_, cursorY_, p);
    if (action == GLFW_PRESS && inside && !pointerDown_) {
        pointerDown_ = true;
        runtime_->input().PointerDown(p, 0);
    } else if (action == GLFW_RELEASE && pointerDown_) {
        pointerDown_ = false;
        // The touch ends at the cursor's place even when that lies outside the picture, clamped to
        // its edge.
        runtime_->input().PointerMove(p, 0);
        runtime_->input().PointerUp(0);
    }
}

void InputBridge::OnCursor(double x, double y) {
    // Stored with the button up too, because the button callback brings no coordinates.
    cursorX_ = x;
    cursorY_ = y;
    if (!pointerDown_) return;
    engine::Vector2 p;
    CursorToScreen(window_->Mapping(), x, y, p);  // a drag past the edge stays on the edge
    runtime_->input().PointerMove(p, 0);
}

}  // namespace frontend

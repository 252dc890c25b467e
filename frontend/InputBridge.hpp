// Window events to the game: the left mouse button is touch 0 at the cursor's place in screen pixels of
// the picture (a press in the black bars is no touch), the fingers of a touch screen are touches by their
// own ids (so a second finger is a second touch, not a jump of the first), game keys to engine::Input, typed characters (GLFW's
// character callback, so kana and kanji from an input method arrive whole) to Input::Text, focus and
// iconify to the app's focus and pause events, closing to its quit event. Losing focus also releases
// every held key and touch so that none stays stuck down.
#pragma once

#include <set>

#include "engine/scene/Runtime.hpp"
#include "frontend/KeyMap.hpp"
#include "frontend/Window.hpp"

namespace frontend {

class InputBridge {
public:
    InputBridge(engine::Runtime& runtime, Window& window);

    // Window commands seen since the last call (F11, Alt+Enter, F12), oldest first.
    std::vector<WindowCommand> TakeCommands();
    bool iconified() const { return iconified_; }
    bool closeRequested() const { return closeRequested_; }

private:
    void OnKey(int key, int action, int mods);
    void OnMouseButton(int button, int action);
    void OnCursor(double x, double y);
    void OnTouch(int finger, int phase, double x, double y);

    engine::Runtime* runtime_;
    Window* window_;
    std::vector<WindowCommand> commands_;
    bool pointerDown_ = false;
    std::set<int> fingersDown_;
    bool iconified_ = false;
    bool closeRequested_ = false;
    double cursorX_ = 0, cursorY_ = 0;
};

}  // namespace frontend

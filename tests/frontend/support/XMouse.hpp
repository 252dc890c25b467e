// A mouse on the X server for window tests: left-button presses, drags and releases, and the window
// manager's close request, sent to a window found by its title and delivered by the server to the
// program as a player's would be. Places are in the game's reference pixels (1080 x 1920, origin bottom
// left) on the default 405 x 720 window. Use it from one thread; it keeps its own connection.
#pragma once

#include <string>

namespace frontend::test {

class XMouse {
public:
    XMouse();
    ~XMouse();
    XMouse(const XMouse&) = delete;
    XMouse& operator=(const XMouse&) = delete;

    // Waits up to `seconds` for a window with this title.
    bool FindWindow(const std::string& title, int seconds);
    void Move(float x, float y);
    void Press(float x, float y);
    void Release(float x, float y);
    void Click(float x, float y);  // a press and, 80 ms later, the release
    void Close();

private:
    void Send(int type, float x, float y);

    void* display_;        // Display*, kept out of this header: Xlib's macros clash with the engine's names
    unsigned long window_ = 0;
    bool held_ = false;
};

}  // namespace frontend::test

// The input state of one frame. The window front end, the browser, the headless runner's input file and
// tests all feed it through the same calls (PointerDown, KeyDown, Text ...); the game only reads it.
// Events fed between two frames take effect when the next frame begins, so "went down this frame" is true
// for exactly one frame. Positions are screen pixels with (0, 0) at the bottom left.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.hpp"

namespace engine {

enum class Key { Space, Left, Right, Up, Down, Enter, Escape, W, A, S, D, Backspace, Delete, Home, End, Count };

// "Space", "Left", "Right", "Up", "Down", "Enter", "Escape", "W", "A", "S", "D", and the editing keys
// "Backspace", "Delete", "Home", "End"; false for other names.
bool KeyFromName(std::string_view name, Key& out);
const char* KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- feeding (front ends, runner, tests) ---
    void PointerDown(Vector2 position, int fingerId = 0);
    void PointerMove(Vector2 position, int fingerId = 0);
    void PointerUp(int fingerId = 0);
    void KeyDown(Key key);
    void KeyUp(Key key);
    // Named inputs "Submit" (Enter) and "Start" (Escape) are the keys behind them.
    bool ButtonDown(std::string_view name);
    bool ButtonUp(std::string_view name);
    // A held axis value ("Horizontal" or "Vertical", -1..1) that adds to the keys until changed.
    bool SetAxis(std::string_view name, float value);
    void Text(std::string_view utf8);
    // Forgets every held key, touch and axis (focus loss must not leave a key stuck down). Like every
    // other feed it takes effect when the next frame begins, in order with the events around it: touches
    // held then end in that frame, and a press fed before it still counts as going down.
    void ReleaseAll();

    // Called by the runtime at the start of each frame: applies the events fed since the last frame.
    void BeginFrame();

    // --- reading (the game) ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    // The primary pointer: touch 0 or the left mouse button.
    bool PointerWentDown() const { return pointerWentDown_; }
    bool PointerHeld() const { return !touches_.empty(); }
    Vector2 PointerPosition() const { return pointerPosition_; }

    bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }
    bool GetKey(Key key) const { return keysHeld_[Index(key)]; }
    // "Submit" and "Start".
    bool GetButtonDown(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    // "Horizontal" and "Vertical": arrows and WASD give -1, 0 or 1, plus any held axis value, clamped.
    float GetAxisRaw(std::string_view name) const;
    // Text typed since the last frame, UTF-8.
    const std::string& typedText() const { return typedText_; }

    // Whether the pointer of `fingerId` (-1: the primary pointer) lies over a raycast-target UI element.
    // The UI layer installs the answer (one raycast a point a frame, shared with the event system's press:
    // UiSystem::TouchHit); without it nothing is over the UI.
    using PointerOverUiTest = std::function<bool(Vector2 position)>;
    void SetPointerOverUiTest(PointerOverUiTest test) { pointerOverUi_ = std::move(test); }
    bool IsPointerOverUI(int fingerId = -1) const;

    // A claim on the next frame's press: whoever waits for "the next tap or Enter" (a spoken line) calls
    // this in every frame it still waits, so the press that answers it reaches nothing else. In the claimed
    // frame the pointer counts as over the UI (no scene object takes the tap) and pressClaimed() tells the
    // UI's event system to leave the press and "Submit" alone. A claim lasts one frame, so a waiter that
    // stops or goes away releases it by not renewing it.
    void ClaimNextPress() { claimNext_ = true; }
    bool pressClaimed() const { return claimed_; }

private:
    struct PendingEvent {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, AxisSet, Text, ReleaseAll } kind;
        int fingerId = 0;
        Vector2 position;
        Key key = Key::Space;
        std::string name;
        float value = 0;
    };
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static bool ButtonKey(std::string_view name, Key& key);

    std::vector<PendingEvent> pending_;
    std::vector<Touch> touches_;
    std::vector<int> endedFingers_;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysHeld_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown_{};
    std::map<std::string, float, std::less<>> axes_;
    bool pointerWentDown_ = false;
    Vector2 pointerPosition_;
    std::string typedText_;
    PointerOverUiTest pointerOverUi_;
    bool claimNext_ = false;
    bool claimed_ = false;
};

}  // namespace engine

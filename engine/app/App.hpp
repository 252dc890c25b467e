// App control: what the game asks of the platform (a target frame rate, a screen orientation) and what the
// platform tells the game (pause, focus, quit). Front ends and the headless runner raise the events; the
// runtime delivers them to every active component at the start of the next frame, in the order raised.
#pragma once

#include <vector>

namespace engine {

// LandscapeLeft is the portrait screen turned a quarter turn counter-clockwise (its top edge on the left).
enum class ScreenOrientation { Portrait, LandscapeLeft };

struct AppEvent {
    enum class Kind { Pause, Focus, Quit } kind;
    bool value = false;  // paused / focused
};

class App {
public:
    // Portrait reference resolution; landscape swaps the two.
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    void SetOrientation(ScreenOrientation o) { orientation_ = o; }
    ScreenOrientation orientation() const { return orientation_; }

    // The drawable screen in pixels. Headless runs use the reference resolution of the orientation.
    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    int screenWidth() const;
    int screenHeight() const;

    // A front end that raises a focus loss also calls Input::ReleaseAll, as the headless runner does, so
    // that no key or touch stays held while the game is in the background.
    void RaisePause(bool paused) { pending_.push_back({AppEvent::Kind::Pause, paused}); }
    void RaiseFocus(bool focused) { pending_.push_back({AppEvent::Kind::Focus, focused}); }
    void RaiseQuit() { pending_.push_back({AppEvent::Kind::Quit, false}); }
    std::vector<AppEvent> TakePendingEvents() {
        std::vector<AppEvent> out;
        out.swap(pending_);
        return out;
    }

    // Set once the quit events have been delivered: the front end then closes.
    bool quitDelivered() const { return quitDelivered_; }
    void MarkQuitDelivered() { quitDelivered_ = true; }

private:
    int targetFrameRate_ = -1;  // -1: the platform's default
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    std::vector<AppEvent> pending_;
    bool quitDelivered_ = false;
};

inline int App::screenWidth() const {
    if (screenWidth_ > 0) return screenWidth_;
    return orientation_ == ScreenOrientation::Portrait ? kReferenceWidth : kReferenceHeight;
}

inline int App::screenHeight() const {
    if (screenHeight_ > 0) return screenHeight_;
    return orientation_ == ScreenOrientation::Portrait ? kReferenceHeight : kReferenceWidth;
}

}  // namespace engine

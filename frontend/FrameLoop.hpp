// One frame of the game in a window, the function the desktop loop and the browser's animation callback
// both call (the headless runner calls Runtime::RunFrame itself). In order:
//   1. the window's own commands from the keys (fullscreen, screenshot);
//   2. the game's orientation reaches the window, the picture's size reaches the app;
//   3. the audio model pauses while the window is iconified (and resumes when it comes back); the game
//      frame with the given step (input and app events fed since the last frame take effect), at whose
//      end the audio model reports its voices to the output (SoundBackend.hpp);
//   4. the output frees finished one-shots;
//   5. unless the game has just delivered its quit or the window's GL context is lost: the draw list is
//      built and drawn (the renderer first makes its GL objects again if the context came back since the
//      last frame drawn), a requested screenshot is read back, and the buffers are swapped.
// A lost context stops only the drawing: the game, its sound and its saving go on.
// RunOneFrame returns false once the quit has been delivered: the frame that delivers it runs whole (the
// save happens in it) and the window goes after.
#pragma once

#include <string>

#include "engine/scene/Runtime.hpp"
#include "frontend/AudioOutput.hpp"
#include "frontend/GlRenderer.hpp"
#include "frontend/InputBridge.hpp"
#include "frontend/SceneDraw.hpp"
#include "frontend/Window.hpp"

namespace frontend {

struct FrameParts {
    engine::Runtime& runtime;
    Window& window;
    InputBridge& input;
    GlRenderer& renderer;
    AudioOutput& audio;
    SceneDraw& sceneDraw;
    std::string screenshotFolder;  // where F12 writes
};

class FrameLoop {
public:
    explicit FrameLoop(FrameParts parts) : parts_(std::move(parts)) {}

    // `capturePath`: also write this frame's picture there (automation).
    bool RunOneFrame(double deltaSeconds, const std::string& capturePath = {});
    const DrawList& drawList() const { return list_; }
    int framesDrawn() const { return framesDrawn_; }

private:
    void Capture(const std::string& path, PixelBox picture);
    bool ReadyToDraw();

    FrameParts parts_;
    DrawList list_;
    bool screenshotRequested_ = false;
    bool iconifiedPaused_ = false;
    int framesDrawn_ = 0;
    int contextRestoresSeen_ = 0;
    bool rendererReady_ = true;  // false after a restore the renderer could not start from, until the next
};

// "<folder>/screenshot-YYYYMMDD-HHMMSS.png" in local time, with "-2", "-3" ... if that name is taken.
std::string ScreenshotPath(const std::string& folder);

}  // namespace frontend

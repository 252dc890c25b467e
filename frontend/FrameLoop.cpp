/*
 * Drives one pass from the key commands through the game's update and the sound output to a drawn
 * and swapped picture. The picture box is taken twice, before the update so the app knows its size
 * and after it for drawing. A screenshot command only sets a flag, which waits for a frame that is
 * really drawn; Capture then reads the pixels back between Draw and SwapBuffers, because the back
 * buffer's content is undefined after a swap.
 */
#include "frontend/FrameLoop.hpp"

#include <ctime>
#include <filesystem>

#include "engine/app/Log.hpp"
#include "engine/audio/AudioSystem.hpp"

namespace frontend {

std::string ScreenshotPath(const std::string& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = folder + "/screenshot-" + stamp;
    std::string path = base + ".png";
    std::error_code ec;
    // Counts up from 2 until a name is free, so a second picture within the same second gets "-2".
    // An error from exists reads as false and ends the loop with the current name.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

void FrameLoop::Capture(const std::string& path, PixelBox picture) {
    Image image = parts_.renderer.ReadPicture(picture);
    std::string why;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code is not looked at: without the folder the write below fails, and its reason is
    // logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (WritePng(path, image, why)) engine::Log("screenshot: " + path);
    else engine::Log("screenshot: " + why);
}

bool FrameLoop::ReadyToDraw() {
    Window& window = parts_.window;
    if (window.contextLost()) return false;
    if (contextRestoresSeen_ == window.contextRestores()) return rendererReady_;
    // Stored before the attempt, so a failed Restore is not repeated every frame; several restores
    // since the last check lead to one.
    contextRestoresSeen_ = window.contextRestores();
    std::string why;
    rendererReady_ = parts_.renderer.Restore(why);
    if (rendererReady_) engine::Log("render: the GL context came back; shaders, pictures and glyphs made again");
    else engine::Log("render: the GL context came back, but the renderer cannot start again: " + why);
    return rendererReady_;
}

bool FrameLoop::RunOneFrame(double deltaSeconds, const std::string& capturePath) {
    engine::Runtime& rt = parts_.runtime;
    for (WindowCommand c : parts_.input.TakeCommands()) {
        if (c == WindowCommand::ToggleFullscreen) parts_.window.ToggleFullscreen();
        else if (c == WindowCommand::Screenshot) screenshotRequested_ = true;
    }
    parts_.window.SetOrientation(rt.app().orientation());
    PixelBox picture = parts_.window.Picture();
    if (!picture.empty()) rt.app().SetScreenSize(picture.width, picture.height);

    // The audio model holds its voices while the window is iconified and tells the output so in this
    // frame's report; only a change is passed on, so a pause the game sets itself is left alone.
    if (bool iconified = parts_.input.iconified(); iconified != iconifiedPaused_) {
        iconifiedPaused_ = iconified;
        engine::AudioListener::SetPause(rt, iconified);
    }
    rt.RunFrame(deltaSeconds);

    parts_.audio.Update();
    if (rt.app().quitDelivered()) return false;
    if (!ReadyToDraw()) return true;

    parts_.sceneDraw.Build(rt, list_);
    int fbw, fbh;
    parts_.window.FramebufferSize(fbw, fbh);
    picture = parts_.window.Picture();  // the game may have turned the screen in this frame
    parts_.renderer.Draw(list_, fbw, fbh, picture);
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        Capture(ScreenshotPath(parts_.screenshotFolder), picture);
    }
    if (!capturePath.empty()) Capture(capturePath, picture);
    parts_.window.SwapBuffers();
    ++framesDrawn_;
    return true;
}

}  // namespace frontend

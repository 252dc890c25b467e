#include "frontend/WindowRunner.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/EngineTypes.hpp"
#include "engine/app/Log.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/scene/Runtime.hpp"
#include "frontend/FontLocator.hpp"
#include "frontend/FrameLoop.hpp"
#include "frontend/FramePacer.hpp"
#include "frontend/LaunchSeed.hpp"
#include "frontend/OpenAlOutput.hpp"
#include "frontend/SceneStart.hpp"
#include "frontend/SoundBackend.hpp"

namespace frontend {

namespace {

using Clock = std::chrono::steady_clock;

// Window runs log to stderr and to a file in the data folder (the last run's log).
engine::LogSinkToken InstallLog(const std::string& dataDir, std::shared_ptr<std::ofstream>& file) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    file = std::make_shared<std::ofstream>(dataDir + "/emberisle.log", std::ios::trunc);
    return engine::AddLogSink([file](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        if (*file) *file << line << '\n' << std::flush;
    });
}

void LoadFonts(const CommandLine& cmd, FontSet& fonts) {
    if (!cmd.font.empty() && !std::filesystem::exists(cmd.font))
        engine::Log("text: the font " + cmd.font + " does not exist; looking for " + kTextFamily);
    FontPaths paths = LocateTextFont(cmd.font);
    std::string why;
    if (paths.regular.empty()) engine::Log(std::string("text: no font of ") + kTextFamily + " found; labels are not drawn");
    else if (!fonts.Load(paths.regular, paths.bold, kTextFamily, why)) engine::Log("text: " + why + "; labels are not drawn");
}

}  // namespace

int RunWindow(const CommandLine& cmd, const WindowHooks& hooks) {
    engine::TypeRegistry types;
    if (hooks.registerTypes) hooks.registerTypes(types);
    else engine::RegisterEngineTypes(types);

    engine::RuntimeConfig config = RuntimeConfigFor(cmd);
    config.seed = WindowLaunchSeed(cmd);
    std::shared_ptr<std::ofstream> logFile;
    engine::LogSinkToken sink = InstallLog(config.dataDir, logFile);
    LogLaunchSeed(config.seed);

    std::string error;
    auto frameRate = [&cmd](engine::Runtime& r) {
        if (cmd.fps > 0) r.app().SetTargetFrameRate(cmd.fps);
    };
    std::unique_ptr<engine::Runtime> started = StartScene(types, config, cmd.scene, error, frameRate);
    if (!started) {
        std::fprintf(stderr, "emberisle: %s", error.c_str());
        return 2;
    }
    engine::Runtime& runtime = *started;

    Window window;
    if (!window.Create({.width = cmd.windowWidth, .height = cmd.windowHeight}, error)) {
        std::fprintf(stderr, "emberisle: %s (use --headless to run without a window)\n", error.c_str());
        return 1;
    }
    FontSet fonts;
    LoadFonts(cmd, fonts);
    GlRenderer renderer(&fonts);
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "emberisle: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }
    std::shared_ptr<AudioOutput> audio = OpenAudio();
    runtime.system<engine::AudioSystem>().SetBackend(std::make_unique<SoundBackend>(audio));
    InputBridge input(runtime, window);
    SceneDraw sceneDraw;
    for (const DrawContributor& c : hooks.contributors) sceneDraw.AddContributor(c);
    FrameLoop loop({runtime, window, input, renderer, *audio, sceneDraw, config.dataDir});

    FramePacer pacer;
    Clock::time_point last = Clock::now();
    bool firstFrame = true;
    int framesRun = 0;
    bool pauseDelivered = false;
    while (true) {
        Window::PollEvents();
        if (input.iconified() && pauseDelivered) {
            Window::WaitEvents(0.25);  // asleep until the window comes back
            pacer.Reset();
            last = Clock::now();
            continue;
        }
        Clock::time_point now = Clock::now();
        double step = firstFrame ? 1.0 / (runtime.app().targetFrameRate() > 0 ? runtime.app().targetFrameRate() : 60)
                                 : std::chrono::duration<double>(now - last).count();
        last = now;
        firstFrame = false;
        bool lastFrame = cmd.frames > 0 && framesRun + 1 == cmd.frames;
        if (!loop.RunOneFrame(step, lastFrame ? cmd.screenshot : std::string())) break;
        pauseDelivered = input.iconified();
        ++framesRun;
        if (lastFrame) runtime.app().RaiseQuit();  // the next frame delivers it (and saves), then we leave
        pacer.Wait(runtime.app().targetFrameRate());
    }
    return 0;
}

}  // namespace frontend

#include "frontend/WindowRunner.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineTypes.hpp"
#include "engine/app/Log.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/scene/Runtime.hpp"
#include "frontend/FontLocator.hpp"
#include "frontend/FrameLoop.hpp"
#include "frontend/FramePacer.hpp"
#include "frontend/LaunchSeed.hpp"
#include "frontend/OpenAlOutput.hpp"
#include "frontend/Paths.hpp"
#include "frontend/QuitSignals.hpp"
#include "frontend/SceneStart.hpp"
#include "frontend/SoundBackend.hpp"

namespace frontend {

namespace {

using Clock = std::chrono::steady_clock;

// Window runs log to stderr and to a file in the data folder (the last run's log). The file is opened
// only once the store holds the folder's lock, so that a second copy refused there does not empty the
// running copy's log; the lines before that are kept and written first.
struct LogFile {
    std::ofstream out;
    std::vector<std::string> early;
    bool opened = false;
};

engine::LogSinkToken InstallLog(std::shared_ptr<LogFile> file) {
    return engine::AddLogSink([file](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        if (!file->opened) file->early.emplace_back(line);
        else if (file->out) file->out << line << '\n' << std::flush;
    });
}

void OpenLogFile(LogFile& file, const std::string& dataDir) {
    file.opened = true;
    if (dataDir.empty()) return;  // a run that keeps its store in memory writes nothing to the folder
    file.out.open(dataDir + "/emberisle.log", std::ios::trunc);
    for (const std::string& line : file.early) file.out << line << '\n';
    file.out << std::flush;
    file.early.clear();
}

// No outcome here stops the run. A missing requested font is logged and the search goes on;
// without a usable font the game runs without labels.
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

    InstallQuitSignals();  // from here on, a signal waits for the first frame to save in
    engine::RuntimeConfig config = RuntimeConfigFor(cmd);
    config.seed = WindowLaunchSeed(cmd);
    auto logFile = std::make_shared<LogFile>();
    engine::LogSinkToken sink = InstallLog(logFile);
    LogLaunchSeed(config.seed);

    std::vector<engine::InputEvent> events;
    if (!ReadInputScript(cmd, events)) return 2;
    // Scripted input (screenshots of a moment of play) runs at the headless runner's fixed step, so that
    // its lines and --frames land on the same game time on any machine.
    const bool scripted = !cmd.inputFile.empty();
    engine::InputScriptPlayer player(std::move(events));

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
    OpenLogFile(*logFile, config.dataDir);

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
    // F12 is the player's own request, so its pictures go to the data folder even on a run kept in memory.
    FrameLoop loop({runtime, window, input, renderer, *audio, sceneDraw, config.dataDir.empty() ? DefaultDataDir() : config.dataDir});

    FramePacer pacer;
    Clock::time_point last = Clock::now();
    bool firstFrame = true;
    int framesRun = 0;
    bool pauseDelivered = false;
    while (true) {
        Window::PollEvents();
        bool quitSignalled = RaiseQuitOnSignal(runtime);  // even iconified: the frame that saves must run
        if (input.iconified() && pauseDelivered && !quitSignalled) {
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
        if (scripted) {
            step = 1.0 / 30.0;
            player.FeedFrame(runtime, runtime.UpcomingFrameTime(step));
        }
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

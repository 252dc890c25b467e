// The game in a browser page. main() runs once the page has downloaded the data and read the persistent
// file system (page.js holds main back until then); it loads the scene and hands one frame at a time to
// the browser's animation callback, which calls the same FrameLoop::RunOneFrame as the desktop loop.
//
// App events, as phones need them: the page becoming hidden is a focus loss and a pause, and because a
// hidden page gets no animation callbacks, the frame that delivers them (and saves) runs at once, inside
// the visibility event. Becoming visible resumes; the first step after that is one frame long, not the
// hidden time. Sound follows the pause state; page.js resumes the browser's audio on the first gesture.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/Log.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/store/SaveTransfer.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/UiSystem.hpp"
#include "frontend/FontLocator.hpp"
#include "frontend/FrameLoop.hpp"
#include "frontend/LaunchSeed.hpp"
#include "frontend/OpenAlOutput.hpp"
#include "frontend/SceneStart.hpp"
#include "frontend/SoundBackend.hpp"
#include "frontend/web/BrowserStorage.hpp"
#include "frontend/web/BrowserTransfer.hpp"
#include "frontend/web/PackedSoundOutput.hpp"
#include "frontend/web/PackedSounds.hpp"
#include "game/GameTypes.hpp"

// The canvas window's entry points (CanvasWindow.cpp), also what page.js calls.
extern "C" void emberisle_focus(int focused);
extern "C" void emberisle_hidden(int hidden);

namespace frontend {

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kGeneratedDir = "/generated";
constexpr const char* kFontPath = "/fonts/emberisle-text.otf";
constexpr const char* kPackedSoundsDir = "/packed/sounds";

EM_JS(void, emberisle_want_text, (int wanted), {
    if (typeof Emberisle !== 'undefined' && Emberisle.wantText) Emberisle.wantText(wanted !== 0);
});

EM_JS(void, emberisle_first_frame, (), {
    if (typeof Emberisle !== 'undefined' && Emberisle.firstFrame) Emberisle.firstFrame();
});

EM_JS(void, emberisle_sounds_unpacked, (int decoded, int failed, int startedLate, int lateStillPlaying), {
    if (typeof Emberisle !== 'undefined' && Emberisle.soundsUnpacked)
        Emberisle.soundsUnpacked({decoded, failed, startedLate, lateStillPlaying});
});

// Everything a running page holds; made once, lives until the page goes.
struct WebGame {
    engine::TypeRegistry types;
    std::unique_ptr<engine::Runtime> runtime;
    Window window;
    FontSet fonts;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<PackedSounds> sounds;
    std::shared_ptr<PackedSoundOutput> audio;
    std::unique_ptr<InputBridge> input;
    SceneDraw sceneDraw;
    std::unique_ptr<FrameLoop> loop;
    double lastSeconds = 0;
    bool oneFrameStep = true;  // the first frame, and the first after the page was hidden
    bool hidden = false;
    bool running = false;
    bool textWanted = false;
    bool soundsReported = false;
    int swapInterval = 0;
};

WebGame* game = nullptr;

double NowSeconds() { return emscripten_get_now() / 1000.0; }

double FrameSeconds(engine::Runtime& rt) {
    int fps = rt.app().targetFrameRate();
    return 1.0 / (fps > 0 ? fps : 60);
}

// The hidden text field takes the keyboard while the game's focused element is an input field, so that
// an input method can compose Japanese text for it.
void FollowTextFocus(WebGame& g) {
    bool wanted = false;
    if (auto* ui = g.runtime->findSystem<engine::UiSystem>())
        if (engine::Entity* selected = ui->currentSelected())
            wanted = selected->GetComponent<engine::InputField>() != nullptr;
    if (wanted == g.textWanted) return;
    g.textWanted = wanted;
    emberisle_want_text(wanted ? 1 : 0);
}

// The browser calls back at the display's rate; a game that asks for 30 on a 60 Hz screen gets every
// second callback.
void FollowFrameRate(WebGame& g) {
    int fps = g.runtime->app().targetFrameRate();
    int interval = fps > 0 && fps < 60 ? (60 + fps / 2) / fps : 1;
    if (interval == g.swapInterval) return;
    g.swapInterval = interval;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

// Once every packed sound is decoded, the page is told how it went (for the browser test and a look from
// the developer tools).
void ReportSounds(WebGame& g) {
    if (g.soundsReported || !g.sounds->done()) return;
    g.soundsReported = true;
    emberisle_sounds_unpacked(g.sounds->decoded(), g.sounds->failed(), g.audio->startedLate(), g.audio->lateStillPlaying());
}

void RunFrame(WebGame& g) {
    if (!g.running) return;
    double now = NowSeconds();
    double step = g.oneFrameStep ? FrameSeconds(*g.runtime) : now - g.lastSeconds;
    g.lastSeconds = now;
    g.oneFrameStep = false;
    bool first = g.loop->framesDrawn() == 0;
    if (!g.loop->RunOneFrame(step)) {
        g.running = false;
        emscripten_cancel_main_loop();
        return;
    }
    if (first && g.loop->framesDrawn() > 0) {
        emberisle_first_frame();
        g.audio->StartDecoding();
    }
    ReportSounds(g);
    FollowTextFocus(g);
    FollowFrameRate(g);
}

void AnimationFrame(void* arg) {
    WebGame& g = *static_cast<WebGame*>(arg);
    if (!g.hidden) RunFrame(g);
}

engine::LogSinkToken InstallConsoleLog() {
    return engine::AddLogSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

bool Start(WebGame& g, const std::string& scene) {
    // The clips' WAV files, made from the page's compressed ones after the first frame; until then the
    // scene's loader reads their headers from the compressed files.
    g.sounds = std::make_shared<PackedSounds>(kPackedSoundsDir, std::string(kGeneratedDir) + "/sounds");
    game::RegisterAllTypes(g.types);
    // The store lives in the page's persistent file system, copied back to the browser after every write.
    engine::RuntimeConfig config{
        .contentDir = kContentDir,
        .generatedDir = kGeneratedDir,
        .dataDir = kBrowserDataDir,
        .seed = frontend::FreshSeed(),
        .wrapStorage = [](std::unique_ptr<engine::SettingsStorage> files) -> std::unique_ptr<engine::SettingsStorage> {
            return std::make_unique<BrowserStorage>(std::move(files));
        }};
    frontend::LogLaunchSeed(config.seed);
    std::string error;
    g.runtime = StartScene(g.types, std::move(config), scene, error, [&g](engine::Runtime& rt) {
        rt.system<engine::AudioSystem>().SetClipHeaderReader(
            [sounds = g.sounds](const std::string& wavPath, engine::WavInfo& out, std::string& whyNot) {
                return sounds->Header(wavPath, out, whyNot);
            });
    });
    if (!g.runtime) {
        engine::Log("web: " + error);
        return false;
    }
    // Exports are downloads and imports a file the player picks, not files of the page's own storage.
    engine::SaveTransfer::Of(*g.runtime).SetPort(MakeBrowserTransferPort(*g.runtime));
    if (!g.window.Create({}, error)) {
        engine::Log("web: " + error);
        return false;
    }
    std::string why;
    if (!g.fonts.Load(kFontPath, "", kTextFamily, why)) engine::Log("text: " + why + "; labels are not drawn");
    g.renderer = std::make_unique<GlRenderer>(&g.fonts);
    if (!g.renderer->Init(error)) {
        engine::Log("web: the renderer cannot start: " + error);
        return false;
    }
    g.audio = std::make_shared<PackedSoundOutput>(OpenAudio(), g.sounds);
    g.runtime->system<engine::AudioSystem>().SetBackend(std::make_unique<SoundBackend>(g.audio));
    g.input = std::make_unique<InputBridge>(*g.runtime, g.window);
    g.loop = std::make_unique<FrameLoop>(FrameParts{*g.runtime, g.window, *g.input, *g.renderer, *g.audio, g.sceneDraw, kBrowserDataDir});
    g.running = true;
    return true;
}

}  // namespace

}  // namespace frontend

extern "C" {

// page.js, on visibilitychange. Hidden: focus loss and pause, delivered (and saved) by a frame run now.
EMSCRIPTEN_KEEPALIVE void emberisle_visibility(int visible) {
    frontend::WebGame* g = frontend::game;
    if (!g || !g->running || g->hidden == !visible) return;
    g->hidden = !visible;
    emberisle_focus(visible);
    emberisle_hidden(!visible);
    if (!visible) {
        frontend::RunFrame(*g);
    } else {
        g->oneFrameStep = true;
    }
}

}  // extern "C"

// argv[1]: a scene other than the campfire (page.js passes the one named by "?scene=").
int main(int argc, char** argv) {
    static engine::LogSinkToken sink = frontend::InstallConsoleLog();
    frontend::game = new frontend::WebGame();  // lives as long as the page
    if (!frontend::Start(*frontend::game, argc > 1 ? argv[1] : "campfire")) return 1;
    emscripten_set_main_loop_arg(frontend::AnimationFrame, frontend::game, 0, 1);
    return 0;
}

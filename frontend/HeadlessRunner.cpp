#include "frontend/HeadlessRunner.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/EngineTypes.hpp"
#include "engine/app/Log.hpp"
#include "engine/reflect/Json.hpp"
#include "engine/scene/InputScript.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/scene/SceneDump.hpp"
#include "frontend/QuitSignals.hpp"
#include "frontend/SceneStart.hpp"

namespace frontend {

int RunHeadless(const CommandLine& cmd, const HeadlessHooks& hooks) {
    engine::TypeRegistry types;
    if (hooks.registerTypes) hooks.registerTypes(types);
    else engine::RegisterEngineTypes(types);
    if (cmd.listTypes) {
        std::fputs(engine::DescribeTypes(types).c_str(), stdout);
        return 0;
    }

    InstallQuitSignals();  // from here on, a signal waits for the first frame to save in
    std::vector<engine::InputEvent> events;
    if (!ReadInputScript(cmd, events)) return 2;

    // Log lines go to stdout, one per line, as they happen: line-buffered even into a file or a pipe, so
    // that whoever watches a long run (or signals it) sees how far it got.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    auto sink = engine::AddLogSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    });

    std::string startError;
    std::unique_ptr<engine::Runtime> started = StartScene(types, RuntimeConfigFor(cmd), cmd.scene, startError);
    if (!started) {
        std::fflush(stdout);
        std::fprintf(stderr, "emberisle: %s", startError.c_str());
        return 2;
    }

    engine::Runtime& runtime = *started;
    engine::InputScriptPlayer player(std::move(events));
    constexpr double kStep = 1.0 / 30.0;
    double endTime = cmd.seconds ? *cmd.seconds : player.lastEventTime();
    // Run every frame whose time is below the end, then stop; a quit line ends the run after its frame.
    while (true) {
        double t = runtime.UpcomingFrameTime(kStep);
        if (runtime.firstFrameRun() && t > endTime + engine::Time::kEpsilon) break;
        player.FeedFrame(runtime, t);
        RaiseQuitOnSignal(runtime);
        runtime.RunFrame(kStep);
        if (const auto& failed = player.failure()) {
            std::fflush(stdout);
            std::fprintf(stderr, "emberisle: %s:%d: %s\n", cmd.inputFile.c_str(), failed->line, failed->message.c_str());
            return 2;
        }
        if (runtime.app().quitDelivered()) break;
    }
    std::fflush(stdout);
    if (cmd.dump) {
        std::string text = engine::ToJson(engine::DumpScene(runtime.scene()), 2);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace frontend

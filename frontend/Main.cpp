// The emberisle program: the game in a window, or headless with --headless. The game's types are named
// here and nowhere else in the front end: both runners take them as their registration.
#include <cstdio>

#include "frontend/CommandLine.hpp"
#include "frontend/HeadlessRunner.hpp"
#include "game/GameTypes.hpp"
#if EMBERISLE_HAS_WINDOW
#include "frontend/WindowRunner.hpp"
#endif

int main(int argc, char** argv) {
    frontend::CommandLine cmd;
    std::string error;
    if (!frontend::ParseCommandLine(argc, argv, cmd, error)) {
        std::fprintf(stderr, "emberisle: %s\n\n%s", error.c_str(), frontend::UsageText().c_str());
        return 2;
    }
    if (cmd.help) {
        std::fputs(frontend::UsageText().c_str(), stdout);
        return 0;
    }
    if (cmd.version) {
        std::printf("emberisle %s\n", EMBERISLE_VERSION);
        return 0;
    }
    const engine::TypeRegistration gameTypes = game::RegisterAllTypes;
#if EMBERISLE_HAS_WINDOW
    if (!cmd.headless && !cmd.listTypes) return frontend::RunWindow(cmd, {.registerTypes = gameTypes, .contributors = {}});
#endif
    if (!cmd.headless) {
        // A build without the window front end (EMBERISLE_FRONTEND off) plays headless.
        std::fprintf(stderr, "emberisle: no window front end in this build; running headless\n");
        cmd.headless = true;
        if (!cmd.seconds) cmd.seconds = 10.0;
    }
    return frontend::RunHeadless(cmd, {.registerTypes = gameTypes});
}

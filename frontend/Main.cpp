// The emberisle program: the game in a window, or headless with --headless.
#include <cstdio>

#include "frontend/CommandLine.hpp"
#include "frontend/HeadlessRunner.hpp"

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
    if (!cmd.headless) {
        // The window front end is not built yet; until it is, a play session runs headless.
        std::fprintf(stderr, "emberisle: no window front end in this build; running headless\n");
        cmd.headless = true;
        if (!cmd.seconds) cmd.seconds = 10.0;
    }
    return frontend::RunHeadless(cmd);
}

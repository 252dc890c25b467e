// The command line of the emberisle program, shared by the window and the headless runner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace frontend {

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool dump = false;
    bool listTypes = false;
    std::string scene = "campfire";
    std::optional<double> seconds;   // headless: how long to run; default: until the input ends
    std::string inputFile;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string now;                 // ISO 8601 with an offset
    std::string dataDir;
    std::string contentDir;
    // Window only.
    int windowWidth = 405;
    int windowHeight = 720;
    std::string screenshot;
    int frames = 0;
    int fps = 0;                     // target frame rate until the game sets its own (0: the platform's)
    std::string font;                // a font file to draw text with instead of the system's Noto Sans CJK JP
};

// Parses argv; on a fault returns false with a message that names the argument.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
std::string UsageText();

}  // namespace frontend

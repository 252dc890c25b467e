/*
 * Turns the program's arguments into a CommandLine, in one pass from left to right. An option that
 * takes a value consumes the next argument as well, and numbers are checked for range before they
 * are narrowed or stored. The first fault ends the pass with a message in `error`. The one rule
 * that joins two options, a screenshot without a frame count, is settled after the pass so that
 * their order does not matter.
 */
#include "frontend/CommandLine.hpp"

#include <cstring>

#include "engine/reflect/NumberText.hpp"

namespace frontend {

// The defaults named here are written out by hand. The scene and window size repeat the initial
// values of CommandLine, so a change there has to be made here too.
std::string UsageText() {
    return "usage: emberisle [options]\n"
           "\n"
           "  --scene NAME        scene under content/scenes/ (default campfire) or a path to a scene file\n"
           "  --data-dir DIR      where the saved game lives (default $XDG_DATA_HOME/emberisle)\n"
           "  --content-dir DIR   where scenes, story and art live\n"
           "  --window WxH        window size (default 405x720)\n"
           "  --screenshot FILE   with --frames N: draw N frames, write the last one as PNG, quit\n"
           "  --frames N          draw N frames and quit (with --screenshot: write the last one)\n"
           "  --fps N             frame rate until the game sets its own (timing runs of test scenes)\n"
           "  --font FILE         font to draw text with (default: Noto Sans CJK JP from the system)\n"
           "  --headless          run without a window at the fixed step of 1/30 s, log to stdout\n"
           "    --seconds S       run for S seconds of game time (default: until the input ends)\n"
           "    --input FILE      timed input lines (see docs/headless.md); in a window, played at\n"
           "                      the same fixed step (screenshots of a moment of play)\n"
           "  --seed N            seed of the random source (default: a fresh one for each window launch,\n"
           "                      written to the log; 1 for headless and --frames/--screenshot runs)\n"
           "    --now TIME        wall clock at start, ISO 8601 with offset (2026-12-23T07:00:00+09:00)\n"
           "    --dump            print the game state as JSON when the run ends\n"
           "    --list-types      print every component type with its fields and operations\n"
           "  --help, --version\n";
}

// `out` is not reset: options that are not given keep the values the caller passed in, and an
// option given twice keeps the last value. After a false return `out` may hold the options read
// before the fault.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves `i` on to the value, so the loop's own step then passes over it. The next argument
        // is taken whatever it looks like: `--scene --dump` asks for a scene called "--dump". The
        // pointer is null when the arguments have run out, and `error` is then already set.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        // Flags do not end the pass, so a fault after `--help` still makes the whole parse fail.
        if (arg == "--headless") out.headless = true;
        else if (arg == "--help" || arg == "-h") out.help = true;
        else if (arg == "--version") out.version = true;
        else if (arg == "--dump") out.dump = true;
        else if (arg == "--list-types") out.listTypes = true;
        else if (arg == "--scene") {
            const char* v = value("a scene name or path");
            if (!v) return false;
            out.scene = v;
        } else if (arg == "--seconds") {
            const char* v = value("a number of seconds");
            double d;
            // This test comes before the parse because both the parser and the error text read
            // `v`.
            if (!v) return false;
            if (!engine::ParseDouble(v, d) || d < 0) {
                error = "--seconds needs a number of seconds, not '" + std::string(v) + "'";
                return false;
            }
            out.seconds = d;
        } else if (arg == "--input") {
            const char* v = value("a file");
            if (!v) return false;
            out.inputFile = v;
        } else if (arg == "--seed") {
            const char* v = value("a number");
            long long n;
            if (!v) return false;
            // Negative numbers are refused before the cast to unsigned, which would turn -1 into
            // the largest 64-bit value.
            if (!engine::ParseInt64(v, n) || n < 0) {
                error = "--seed needs a non-negative integer, not '" + std::string(v) + "'";
                return false;
            }
            out.seed = static_cast<std::uint64_t>(n);
            // Tells an explicit `--seed 1` from the default, which is also 1.
            out.seedGiven = true;
        } else if (arg == "--now") {
            const char* v = value("a time such as 2026-12-23T07:00:00+09:00");
            if (!v) return false;
            // Kept as text; its form is not checked here.
            out.now = v;
        } else if (arg == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            out.dataDir = v;
        } else if (arg == "--content-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            out.contentDir = v;
        } else if (arg == "--window") {
            const char* v = value("a size such as 405x720");
            if (!v) return false;
            std::string s = v;
            auto x = s.find('x');
            long long w, h;
            // "405x720" splits at the first 'x' into "405" and "720". The missing 'x' is tested
            // first, and `w` and `h` are compared after both parses have succeeded. The limits of
            // 100 and 10000 also keep the casts to int in range.
            if (x == std::string::npos || !engine::ParseInt64(s.substr(0, x), w) || !engine::ParseInt64(s.substr(x + 1), h) ||
                w < 100 || h < 100 || w > 10000 || h > 10000) {
                error = "--window needs a size such as 405x720, not '" + s + "'";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (arg == "--screenshot") {
            const char* v = value("a PNG file name");
            if (!v) return false;
            out.screenshot = v;
        } else if (arg == "--font") {
            const char* v = value("a font file");
            if (!v) return false;
            out.font = v;
        } else if (arg == "--fps") {
            const char* v = value("a frame rate");
            long long n;
            if (!v) return false;
            // Zero is refused because in `fps` it means that no rate was asked for.
            if (!engine::ParseInt64(v, n) || n < 1 || n > 1000) {
                error = "--fps needs a frame rate from 1 to 1000, not '" + std::string(v) + "'";
                return false;
            }
            out.fps = static_cast<int>(n);
        } else if (arg == "--frames") {
            const char* v = value("a number of frames");
            long long n;
            if (!v) return false;
            // Zero is refused here too: the check after the loop reads it as "no count given".
            if (!engine::ParseInt64(v, n) || n < 1) {
                error = "--frames needs a positive integer, not '" + std::string(v) + "'";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    // `--screenshot a.png` alone draws one frame, while with `--frames 10` the count stays 10.
    if (!out.screenshot.empty() && out.frames == 0) out.frames = 1;
    return true;
}

}  // namespace frontend

// The frame loop's speed, timed inside the process so that neither the program's start (for the browser
// build: node, compiling the WebAssembly) nor the scene's loading is counted: the headless campfire with
// a fixed seed and clock, run for a warm-up and then for a timed stretch of the same number of frames at
// the fixed 1/30 s step. Built natively and with the web toolchain from this one file (scripts/bench-web).
//
//   emberisle_frame_bench --seed 7 --now 2026-12-23T08:00:00+09:00 --data-dir DIR --warmup 600 --seconds 6000
//
// Prints one line: "frames N seconds S us_per_frame U log_lines L" (L: the log's length, the same for two
// builds that played the same game).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/app/Log.hpp"
#include "engine/scene/Runtime.hpp"
#include "frontend/Paths.hpp"
#include "frontend/SceneStart.hpp"
#include "game/GameTypes.hpp"

namespace {

struct Options {
    std::uint64_t seed = 7;
    std::string now = "2026-12-23T08:00:00+09:00";
    std::string dataDir;
    double warmupSeconds = 600;
    double seconds = 6000;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--seed") o.seed = std::strtoull(value, nullptr, 10);
        else if (flag == "--now") o.now = value;
        else if (flag == "--data-dir") o.dataDir = value;
        else if (flag == "--warmup") o.warmupSeconds = std::atof(value);
        else if (flag == "--seconds") o.seconds = std::atof(value);
        else return false;
    }
    return argc % 2 == 1 && !o.dataDir.empty() && o.seconds > 0 && o.warmupSeconds >= 0;
}

long RunFrames(engine::Runtime& runtime, long frames) {
    constexpr double kStep = 1.0 / 30.0;
    for (long i = 0; i < frames; ++i) runtime.RunFrame(kStep);
    return frames;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: emberisle_frame_bench --data-dir DIR [--seed N] [--now TIME] [--warmup S] [--seconds S]\n");
        return 2;
    }
    long logLines = 0;
    auto sink = engine::AddLogSink([&logLines](std::string_view) { ++logLines; });

    engine::TypeRegistry types;
    game::RegisterAllTypes(types);
    engine::RuntimeConfig config{.contentDir = frontend::DefaultContentDir(),
                                 .generatedDir = frontend::DefaultGeneratedDir(),
                                 .dataDir = o.dataDir,
                                 .seed = o.seed,
                                 .now = o.now};
    std::string error;
    std::unique_ptr<engine::Runtime> started = frontend::StartScene(types, config, "campfire", error);
    if (!started) {
        std::fprintf(stderr, "emberisle_frame_bench: %s", error.c_str());
        return 2;
    }
    engine::Runtime& runtime = *started;

    RunFrames(runtime, static_cast<long>(o.warmupSeconds * 30));
    auto start = std::chrono::steady_clock::now();
    long frames = RunFrames(runtime, static_cast<long>(o.seconds * 30));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frames %ld seconds %.4f us_per_frame %.3f log_lines %ld\n", frames, seconds, 1e6 * seconds / frames, logLines);
    return 0;
}

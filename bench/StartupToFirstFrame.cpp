// Cold start of the game window to its first drawn frame, and the processor time of an idle minute at the
// game's 30 fps with depth of field off and on, measured on the emberisle program itself as a player starts it:
// each run is a fresh process (`--frames 1`: load, open the window, draw one frame, quit and save), timed
// from fork to exit, with the child's processor time from the kernel. Needs an X display (Xvfb will
// do: see docs/frontend.md); the program is looked up beside this one in the build folder.
//
//   bench_StartupToFirstFrame                              the game's campfire scene
//   EMBERISLE_BENCH_SCENE=path/to/scene.json bench_...     another scene
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string ProgramPath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    auto program = self.parent_path().parent_path() / "frontend" / "emberisle";
    return std::filesystem::exists(program, ec) ? program.string() : std::string();
}

std::string Scene() {
    const char* env = std::getenv("EMBERISLE_BENCH_SCENE");
    return env && *env ? env : "campfire";
}

struct Run {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

// One run of the program with `args`, its output thrown away.
Run RunProgram(const std::string& program, const std::vector<std::string>& args) {
    Run r;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

bool Ready(benchmark::State& state, std::string& program) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display: run under Xvfb (see docs/frontend.md)");
        return false;
    }
    program = ProgramPath();
    if (program.empty()) {
        state.SkipWithError("the emberisle program is not built beside the benchmarks");
        return false;
    }
    return true;
}

std::string DataDir() {
    auto dir = std::filesystem::temp_directory_path() / "emberisle-bench-startup";
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Runs the program once an iteration; false (the state told why) when it cannot or fails.
bool Repeat(benchmark::State& state, const std::vector<std::string>& extraArgs, double& cpu, double& wall) {
    std::string program;
    if (!Ready(state, program)) return false;
    std::vector<std::string> args = {"--scene", Scene(), "--data-dir", DataDir()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    cpu = wall = 0;
    for (auto _ : state) {
        Run r = RunProgram(program, args);
        if (!r.ok) {
            state.SkipWithError("the program failed");
            return false;
        }
        state.SetIterationTime(r.wallSeconds);
        cpu += r.cpuSeconds;
        wall += r.wallSeconds;
    }
    return true;
}

void StartupToFirstFrame(benchmark::State& state) {
    double cpu = 0, wall = 0;
    if (!Repeat(state, {"--frames", "1"}, cpu, wall)) return;
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / static_cast<double>(state.iterations()));
}

// A data folder whose saved depth-of-field switch is on (1) or off (2), as the settings menu leaves it.
std::string DataDirWithDof(bool on) {
    auto dir = std::filesystem::temp_directory_path() / (on ? "emberisle-bench-dof-on" : "emberisle-bench-dof-off");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "settings.json") << "{\n  \"format\": \"emberisle settings\",\n  \"version\": 1,\n  \"values\": {\n"
                                         << "    \"DofSetting\": {\n      \"int\": " << (on ? 1 : 2) << "\n    }\n  }\n}\n";
    return dir.string();
}

// A full idle minute at the game's 30 fps (1,800 frames, start-up included), with depth of field off and
// then on, side by side in one run: the share of one core each takes (processor time over wall time;
// goal: on at most 1.5 times off) and the frame rate each held (goal 30).
void IdleMinuteAt30Fps(benchmark::State& state) {
    std::string program;
    if (!Ready(state, program)) return;
    constexpr int kFrames = 1800;
    double share[2] = {}, fps[2] = {};
    for (auto _ : state) {
        for (int on = 0; on < 2; ++on) {
            Run r = RunProgram(program, {"--scene", Scene(), "--data-dir", DataDirWithDof(on == 1), "--frames",
                                         std::to_string(kFrames), "--fps", "30"});
            if (!r.ok) return state.SkipWithError("the program failed");
            share[on] = r.cpuSeconds / r.wallSeconds;
            fps[on] = kFrames / r.wallSeconds;
            state.SetIterationTime(r.wallSeconds);
        }
    }
    state.counters["core_share_dof_off"] = share[0];
    state.counters["core_share_dof_on"] = share[1];
    state.counters["on_over_off"] = share[0] > 0 ? share[1] / share[0] : 0;
    state.counters["goal_on_over_off"] = 1.5;
    state.counters["fps_dof_off"] = fps[0];
    state.counters["fps_dof_on"] = fps[1];
    state.counters["goal_fps"] = 30;
}

}  // namespace

BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(IdleMinuteAt30Fps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();

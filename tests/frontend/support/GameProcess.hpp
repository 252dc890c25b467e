// The emberisle program started as a process of its own, with its output in files, so that a test can
// send it signals, start a second copy beside it, and read what each printed.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace frontend::test {

class GameProcess {
public:
    // Starts EMBERISLE_BINARY with `args`; stdout and stderr go to `outputPrefix`.stdout / .stderr.
    // `env` entries ("NAME=value") are added to this process's environment.
    GameProcess(const std::vector<std::string>& args, const std::string& outputPrefix,
                const std::vector<std::string>& env = {});
    ~GameProcess();  // kills the process if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Waits until stdout or stderr holds `text`, or the process ends, or `limit` passes. True when it was seen.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit);
    // Waits for the end: the exit code, 128 + the signal if a signal ended it, -1 if still running after `limit`.
    int Wait(std::chrono::milliseconds limit);
    std::string Stdout() const;
    std::string Stderr() const;
    std::string Output() const { return Stdout() + Stderr(); }  // the window logs to stderr

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string prefix_;
};

}  // namespace frontend::test

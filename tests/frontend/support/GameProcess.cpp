/*
 * Runs the binary as a child process and follows it by polling. The constructor spawns it with
 * stdout and stderr redirected to two files, which the output methods read whole from disk on each
 * call. WaitForOutput only peeks at whether the child has ended, leaving the exit status for Wait
 * to collect. Wait then sets ended_, which tells the destructor there is nothing left to kill.
 */
#include "tests/frontend/support/GameProcess.hpp"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern "C" char** environ;

namespace frontend::test {
namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

GameProcess::GameProcess(const std::vector<std::string>& args, const std::string& outputPrefix,
                         const std::vector<std::string>& env)
    : prefix_(outputPrefix) {
    std::vector<std::string> argStore = {EMBERISLE_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argStore's strings, so the store must be complete first: adding to
    // it later could move them.
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string out = prefix_ + ".stdout", err = prefix_ + ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed spawn leaves pid_ at -1, which started() reports as false.
    if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

bool GameProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (Output().find(text) != std::string::npos) return true;
        // Zeroed because waitid also returns 0 when nothing has ended yet; si_pid then stays 0 and
        // does not match.
        siginfo_t info{};
        bool over = ended_ || (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                               info.si_pid == pid_);  // looked at, not reaped: Wait still reads the status
        // Reads again because the child may have printed the text between the first look and its
        // exit.
        if (over) return Output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int GameProcess::Wait(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            // A child killed by SIGKILL (9) gives 137; one that returns 3 gives 3.
            return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

std::string GameProcess::Stdout() const { return ReadAll(prefix_ + ".stdout"); }
std::string GameProcess::Stderr() const { return ReadAll(prefix_ + ".stderr"); }

}  // namespace frontend::test

/*
 * Gives window tests an X display, trying the one already in the environment before starting a
 * private server. EnsureDisplay probes with GLFW, and if that fails StartXvfb forks a server,
 * learns its display number through a pipe and exports it in DISPLAY. The outcome and reason live
 * in function statics, so later calls repeat the first answer. The server's pid is kept for
 * StopXvfb, which runs at exit.
 */
#include "tests/frontend/support/Display.hpp"

#if EMBERISLE_HAS_WINDOW

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <GLFW/glfw3.h>

namespace frontend::test {

namespace {

pid_t xvfb = 0;

void StopXvfb() {
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        xvfb = 0;
    }
}

bool DisplayWorks() {
    if (!glfwInit()) return false;
    glfwTerminate();
    return true;
}

bool StartXvfb(std::string& whyNot) {
    int fds[2];
    if (pipe(fds) != 0) return whyNot = "cannot make a pipe for Xvfb", false;
    pid_t pid = fork();
    if (pid < 0) return whyNot = "cannot fork for Xvfb", false;
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        // -noreset: a server resets when its last client leaves, and a window opened during the reset
        // cannot connect; a test that closes one window and opens the next would race it.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               nullptr);
        // Reached only if exec failed; _exit skips the atexit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held this write end, the read below could never see end-of-file if the
    // server died without writing.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        return whyNot = "no X display, and Xvfb could not be started (scripts/install-deps brings xvfb)", false;
    }
    xvfb = pid;
    std::atexit(StopXvfb);
    // A number read as 99 becomes ":99", replacing any DISPLAY that failed the probe.
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

}  // namespace

bool EnsureDisplay(std::string& whyNot) {
    static int state = 0;  // 0 unknown, 1 yes, 2 no
    static std::string reason;
    if (state == 0) {
        const char* d = std::getenv("DISPLAY");
        bool ok = d && *d && DisplayWorks();
        if (!ok) ok = StartXvfb(reason);
        state = ok ? 1 : 2;
    }
    whyNot = reason;
    return state == 1;
}

}  // namespace frontend::test

#endif

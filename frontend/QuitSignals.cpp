#include "frontend/QuitSignals.hpp"

#include <atomic>
#include <csignal>
#include <string>

#include "engine/app/Log.hpp"
#include "engine/scene/Runtime.hpp"

namespace frontend {
namespace {

// Lock-free, so that the handler may touch it.
std::atomic<int> received{0};
bool raised = false;  // main loop only
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnQuitSignal(int signal) {
    int expected = 0;
    if (received.compare_exchange_strong(expected, signal)) return;
    // Asked again: whoever sends it will not wait for the save.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

const char* NameOf(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the loops' own waits come back by themselves
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

bool RaiseQuitOnSignal(engine::Runtime& runtime) {
    int signal = received.load();
    if (signal == 0 || raised) return false;
    raised = true;
    engine::Log(std::string("quit: ") + NameOf(signal) + " received; saving and ending");
    runtime.app().RaiseQuit();
    return true;
}

}  // namespace frontend

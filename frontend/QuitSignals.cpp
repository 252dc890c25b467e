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

extern "C" void OnQuitSignal(int signal) { received.store(signal); }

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
    // SA_RESETHAND: a second signal of the kind takes its default action and ends the program at once,
    // for whoever will not wait for the save.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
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

#include "engine/RuntimeFactory.hpp"

#include "engine/anim/AnimTypes.hpp"
#include "engine/app/WallClock.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/RenderTypes.hpp"
#include "engine/routine/RoutineSystem.hpp"
#include "engine/store/SaveTransfer.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/story/StoryTypes.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UiTypes.hpp"

namespace engine {
namespace {

template <class S>
bool Add(Runtime& runtime, std::string&) {
    runtime.AddSystem<S>();
    return true;
}

template <void (*Install)(Runtime&)>
bool Installed(Runtime& runtime, std::string&) {
    Install(runtime);
    return true;
}

bool Clock(Runtime& runtime, std::string& error) { return WallClock::Install(runtime, runtime.config().now, error); }
// Refused when another copy of the game holds the data folder.
bool Store(Runtime& runtime, std::string& error) { return SettingsStore::Install(runtime, error); }

// Every system of a runtime. The order of the rows is the order in which the systems run within each
// step; it also fixes two dependencies: the clock comes before the store (which names a set-aside file
// after the local time), the UI before the render world (UI entities answer taps with their rectangle
// before the main camera's projection of them does).
using MakeSystem = bool (*)(Runtime&, std::string& error);
constexpr MakeSystem kSystems[] = {
    Clock,                                     // no step
    Add<PhysicsSystem>,                        // FixedStep: rigid bodies, then trigger contacts
    Add<RoutineSystem>,                        // RoutineStep: timed routines
    Installed<InstallStory>,                   // RoutineStep: the flowcharts' waits, after the routines
    Add<TweenSystem>,                          // TweenStep
    Installed<InstallUiServices>,              // no step: focus, pointer over UI
    Installed<InstallAnim>,                    // EndOfFrame: animators, whose events may start sounds
    Installed<InstallRender>,                  // EndOfFrame: particle emitters, camera rigs
    Installed<InstallAudio>,                   // EndOfFrame: voices, then the sound backend
    Installed<SaveTransfer::Install>,          // EndOfFrame: an import replaces the store before the scene restarts
    Store,                                     // EndOfFrame, last: the frame's saves are all handed over
};

}  // namespace

std::unique_ptr<Runtime> MakeRuntime(const TypeRegistry& types, RuntimeConfig config, std::string& error) {
    types.ResetClassWideValues();
    auto runtime = std::make_unique<Runtime>(types, std::move(config));
    for (MakeSystem make : kSystems)
        if (!make(*runtime, error)) return nullptr;
    return runtime;
}

}  // namespace engine

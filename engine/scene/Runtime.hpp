// The runtime runs the game: one thread, one frame at a time, the same whether a window, a browser or the
// headless runner drives it. A frame (RunFrame) is:
//   1. input for this frame takes effect; app events (pause, focus, quit) reach every active component;
//   2. Start of every component that became active since the last frame and has not started;
//   3. fixed steps (0.02 s, from an accumulator, at most 5 a frame): FixedUpdate of every active
//      component, then the systems' fixed step (rigid-body moves and forces, then trigger contacts);
//   4. Update of every active component, in scene order;
//   5. timed routines resume;
//   6. tweens advance; their completion callbacks run here;
//   7. LateUpdate; entities destroyed during the frame are removed; a requested scene load happens;
//   8. (the front end draws).
// Layers plug into steps 3, 5, 6 and 7 as systems. A runtime of the game is made, with every system in
// the order of their steps, by engine::MakeRuntime (engine/RuntimeFactory.hpp); a bare Runtime has none.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/App.hpp"
#include "engine/input/Input.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneFile.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"

namespace engine {

class Runtime;
class SettingsStorage;

// A part of the runtime that takes part in the frame's steps, in the order the systems were added. The
// four step hooks of the base class note that the system has no such step (as Component's hooks do), so
// that the frame stops calling them: an override must not call the base's. Each system names itself in
// `kName` (static constexpr const char*), which the runtime's messages use.
class System {
public:
    virtual ~System() = default;
    virtual void FixedStep() { lacksStep_[kFixedStep] = true; }      // step 3, after FixedUpdate
    virtual void RoutineStep() { lacksStep_[kRoutineStep] = true; }  // step 5
    virtual void TweenStep() { lacksStep_[kTweenStep] = true; }      // step 6
    // Step 7, after LateUpdate, before destroyed entities are removed.
    virtual void EndOfFrame() { lacksStep_[kEndOfFrame] = true; }
    virtual void OnEntityDeactivated(Entity& entity) {}
    virtual void OnEntityDestroyed(Entity& entity) {}
    virtual void OnSceneLoaded() {}

private:
    friend class Runtime;
    enum Step { kFixedStep, kRoutineStep, kTweenStep, kEndOfFrame, kStepCount };
    bool lacksStep_[kStepCount] = {};
};

struct RuntimeConfig {
    // Every field has an initialiser, so that a designated initialiser may name only the fields it sets.
    std::string contentDir{};    // holds scenes/, story/, art/ ...
    std::string generatedDir{};  // what the build made from the content: art/*.png, sounds/*.wav
    std::string dataDir{};       // where the settings store lives (empty: in memory only)
    std::uint64_t seed = 1;
    std::string now{};           // wall clock at start (ISO 8601 with offset); empty: the system clock
    // Wraps the storage of the settings store's folder, to do more with each write than the folder's
    // file: the browser copies its file system back to the browser's own storage. Empty: the file alone.
    std::function<std::unique_ptr<SettingsStorage>(std::unique_ptr<SettingsStorage> folder)> wrapStorage{};
};

class Runtime {
public:
    explicit Runtime(const TypeRegistry& types, RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const TypeRegistry& types() const { return *types_; }
    const RuntimeConfig& config() const { return config_; }
    Scene& scene() { return *scene_; }
    const Time& time() const { return clock_.time(); }
    Time& mutableTime() { return clock_.time(); }
    Random& random() { return random_; }
    Input& input() { return input_; }
    App& app() { return app_; }
    Resources& resources() { return *resources_; }

    // Adds a system of type S (constructed from Runtime&); its steps run after those of the systems
    // added before it. MakeRuntime adds the engine's; a system is added once.
    template <class S>
    S& AddSystem();
    // The system of type S. A runtime made without it is a fault of the program: the process stops with
    // a message that names the system.
    template <class S>
    S& system();
    // The system of type S, or null when the runtime was made without it.
    template <class S>
    S* findSystem() const;

    // Loads a scene now (before the first frame, or from tools): the old scene's entities go, except
    // those marked to survive. On faults nothing changes and `errors` lists them.
    bool LoadScene(std::string_view nameOrPath, std::vector<LoadError>& errors);
    // Loads a scene from text (tests); `file` names it in messages.
    bool LoadSceneText(std::string_view text, std::string_view file, std::vector<LoadError>& errors);
    // Asks for a scene load at the end of this frame (what the game and the story use). `requester`, when
    // given, names who asked in the log line of a load that fails ("story: a.json at /blocks/0/... (block
    // 'Walk')").
    void RequestLoadScene(std::string nameOrPath, std::string requester = {});
    const std::string& sceneName() const { return sceneName_; }
    const std::string& scenePath() const { return scenePath_; }
    // "campfire" -> <content>/scenes/campfire.json; a path is taken as it is.
    std::string ResolveScenePath(std::string_view nameOrPath) const;

    void RunFrame(double rawDeltaSeconds);
    // Runs `action` in the next frame, right after that frame's input and app events (what an input
    // script's calls use, so that they see the frame's time as a UI event would).
    void QueueAtFrameStart(std::function<void()> action) { frameStartActions_.push_back(std::move(action)); }
    // The time the next frame will have, given its step (input scripts schedule against it).
    double UpcomingFrameTime(double rawDeltaSeconds) const;
    bool firstFrameRun() const { return framesRun_ > 0; }

    // Where an entity lies on the screen (for taps on entities): layers that know (UI rectangles, the
    // main camera) add answers; the first that knows wins.
    using ScreenPointProvider = std::function<bool(Entity&, Vector2&)>;
    void AddScreenPointProvider(ScreenPointProvider provider) { screenPointProviders_.push_back(std::move(provider)); }
    bool ScreenPointOf(Entity& entity, Vector2& out) const;

    // Called by the scene.
    void NotifyEntityDeactivated(Entity& entity);
    void NotifyEntityDestroyed(Entity& entity);

private:
    bool FinishLoad(const Value& root, std::string_view file, std::string_view name, std::vector<LoadError>& errors);
    void JoinSteps(System& system);
    template <class Step>
    void RunSystemStep(System::Step which, Step step);

    const TypeRegistry* types_;
    RuntimeConfig config_;
    FrameClock clock_;
    Random random_;
    Input input_;
    App app_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Scene> scene_;
    std::vector<System*> systemsBySlot_;  // by detail::SystemSlot<S>(); null where not added
    std::vector<std::unique_ptr<System>> systems_;
    // For each step, the systems not yet seen to lack it, in the order they were made.
    std::vector<System*> stepLists_[System::kStepCount];
    std::vector<ScreenPointProvider> screenPointProviders_;
    std::vector<std::function<void()>> frameStartActions_;
    std::string pendingScene_;
    std::string pendingSceneRequester_;
    std::string sceneName_;
    std::string scenePath_;
    std::int64_t framesRun_ = 0;
};

namespace detail {
// A small number for each kind of system, handed out on first use, so that a runtime finds its systems
// by index: components ask for them every frame.
std::size_t NextSystemSlot();
template <class S>
std::size_t SystemSlot() {
    static const std::size_t slot = NextSystemSlot();
    return slot;
}
// Stops the process with a message naming the system `name`: asked for but never added, or (`added`)
// added a second time.
[[noreturn]] void SystemFault(const char* name, bool added);
}  // namespace detail

template <class S>
S& Runtime::AddSystem() {
    std::size_t slot = detail::SystemSlot<S>();
    if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
    if (systemsBySlot_[slot]) detail::SystemFault(S::kName, true);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    systemsBySlot_[slot] = owned.get();
    systems_.push_back(std::move(owned));
    JoinSteps(ref);
    return ref;
}

template <class S>
S& Runtime::system() {
    if (S* found = findSystem<S>()) return *found;
    detail::SystemFault(S::kName, false);
}

template <class S>
S* Runtime::findSystem() const {
    std::size_t slot = detail::SystemSlot<S>();
    return slot < systemsBySlot_.size() ? static_cast<S*>(systemsBySlot_[slot]) : nullptr;
}

// The runtime a component lives in; shorthand for component.runtime().
inline Runtime& RuntimeOf(const Component& c) { return c.runtime(); }

}  // namespace engine

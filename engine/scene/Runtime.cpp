/*
 * Runs a scene frame by frame and replaces it with another on request. RunFrame takes the clock,
 * input, app events, queued actions, component updates and system steps in a fixed order and
 * leaves a requested load to the very end. LoadScene reads a file, LoadSceneText parses it, and
 * FinishLoad builds the new entities beside the old ones, which go only once no errors were found.
 * Systems join every step list when added and drop out of those whose step they turn out to lack.
 */
#include "engine/scene/Runtime.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/app/Log.hpp"
#include "engine/reflect/Json.hpp"

namespace engine {

// Members are initialised in the order they are declared, so config_ is already filled when the
// seed and content folder are read from it. The system lists are declared after scene_, so the
// Scene constructor must not ask this runtime for systems.
Runtime::Runtime(const TypeRegistry& types, RuntimeConfig config)
    : types_(&types),
      config_(std::move(config)),
      random_(config_.seed),
      resources_(std::make_unique<Resources>(config_.contentDir)),
      scene_(std::make_unique<Scene>(*this)) {}

std::size_t detail::NextSystemSlot() {
    // One counter serves the whole process, so a system type has the same slot in every runtime.
    // It is atomic because first uses on different threads may ask at the same time.
    static std::atomic<std::size_t> next{0};
    return next++;
}

// A missing system is the program's fault, not the player's: nothing sensible can go on without it, so
// this stops at the place that asked, with the name to look for.
void detail::SystemFault(const char* name, bool added) {
    if (added)
        std::fprintf(stderr, "emberisle: the system %s was added to this runtime twice\n", name);
    else
        std::fprintf(stderr,
                     "emberisle: this runtime was made without the system %s; runtimes of the game come from "
                     "engine::MakeRuntime, which makes every system\n",
                     name);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

Runtime::~Runtime() {
    // Entities go first: their components may still talk to systems while they are torn down.
    scene_.reset();
    // Systems are destroyed while the other members still exist, but scene_ is already null, so a
    // system's destructor must not call scene().
    systems_.clear();
}

std::string Runtime::ResolveScenePath(std::string_view nameOrPath) const {
    std::string s(nameOrPath);
    // A slash or a ".json" ending makes it a path, so "campfire.json" is returned unchanged and is
    // not looked up under scenes/. The size test keeps compare from starting before the beginning
    // of a short name.
    bool isPath = s.find('/') != std::string::npos || (s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0);
    if (isPath) return s;
    return (config_.contentDir.empty() ? std::string("content") : config_.contentDir) + "/scenes/" + s + ".json";
}

bool Runtime::LoadScene(std::string_view nameOrPath, std::vector<LoadError>& errors) {
    std::string path = ResolveScenePath(nameOrPath);
    std::string text, why;
    if (!ReadTextFile(path, text, why)) {
        errors.push_back({path, "", why});
        return false;
    }
    return LoadSceneText(text, path, errors);
}

bool Runtime::LoadSceneText(std::string_view text, std::string_view file, std::vector<LoadError>& errors) {
    Value root;
    JsonError jsonError;
    if (!ParseJson(text, root, jsonError)) {
        errors.push_back({std::string(file), "", "not valid JSON: " + jsonError.ToString()});
        return false;
    }
    std::string name(file);
    // The default scene name is the bare file name: "content/scenes/campfire.json" becomes
    // "campfire.json", then "campfire". A "name" member in the file overrides it.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return FinishLoad(root, file, name, errors);
}

bool Runtime::FinishLoad(const Value& root, std::string_view fileView, std::string_view defaultName,
                         std::vector<LoadError>& errors) {
    std::string file(fileView);
    // The caller's list may already hold errors, so success is judged only by those added from
    // here on.
    std::size_t firstError = errors.size();
    if (!root.IsObject()) {
        errors.push_back({file, "", std::string("a scene file holds an object, not ") + root.TypeName()});
        return false;
    }
    std::string name(defaultName);
    const Value* entities = nullptr;
    std::map<std::string, TemplateRef, std::less<>> templates;
    for (const auto& [key, value] : root.Members()) {
        if (key == "name") {
            if (value.IsString()) name = value.AsString();
            else errors.push_back({file, "/name", "expected a string"});
        } else if (key == "entities") {
            // Only remembered here and built after the loop, so templates and assets are read
            // first whatever the order of members in the file. The pointer stays valid because
            // root outlives this call.
            entities = &value;
        } else if (key == "templates") {
            detail::ReadTemplates(value, file, templates, errors);
        } else if (key == "assets") {
            detail::ReadAssets(*scene_, value, file, errors);
        } else if (key != "comment") {
            errors.push_back({file, "/" + JsonPointerEscape(key),
                              "unknown member '" + key + "'; a scene has name, assets, templates and entities"});
        }
    }
    if (!entities) errors.push_back({file, "", "a scene needs an \"entities\" array"});
    // This return also guards the dereference of entities below, since a missing array has just
    // been reported as an error.
    if (errors.size() > firstError) return false;

    detail::BuildScope scope{scene_->SurvivingRoots(), &templates};
    auto built = detail::BuildEntities(*scene_, *entities, file, "/entities", scope);
    for (auto& e : built.errors) errors.push_back(std::move(e));
    // Templates are checked only when the entities were built without errors, with the new roots
    // added to the surviving ones in the scope.
    if (built.errors.empty()) {
        detail::BuildScope templScope{scene_->SurvivingRoots(), &templates};
        for (Entity* r : built.roots) templScope.keptRoots.push_back(r);
        detail::CheckTemplates(*scene_, templates, templScope, errors);
    }
    if (errors.size() > firstError) {
        // The new roots were never wired, so they are discarded and the running scene stays as it
        // was.
        for (Entity* r : built.roots) scene_->DiscardUnwired(*r);
        return false;
    }

    // From here the load can no longer fail. The old entities go and the templates, name and path
    // are replaced before Wire, so code that runs during wiring already sees the new scene's data.
    scene_->DestroyAllExceptSurvivors(built.roots);
    scene_->templates() = std::move(templates);
    sceneName_ = name;
    scenePath_ = file;
    scene_->Wire(built.roots);
    for (auto& s : systems_) s->OnSceneLoaded();
    return true;
}

void Runtime::RequestLoadScene(std::string nameOrPath, std::string requester) {
    // A later request in the same frame replaces an earlier one. An empty name counts as no
    // request, because RunFrame tests for it.
    pendingScene_ = std::move(nameOrPath);
    pendingSceneRequester_ = std::move(requester);
}

double Runtime::UpcomingFrameTime(double rawDeltaSeconds) const {
    // The first frame has time 0 whatever its step. After that a negative step adds nothing and a
    // long one adds at most kMaxDeltaTime.
    if (framesRun_ == 0) return 0;
    return clock_.time().time + std::clamp(rawDeltaSeconds, 0.0, Time::kMaxDeltaTime);
}

void Runtime::JoinSteps(System& system) {
    for (auto& list : stepLists_) list.push_back(&system);
}

// Systems found to lack the step leave its list once the step is over (a system added during the step
// would still take part in it).
template <class Step>
void Runtime::RunSystemStep(System::Step which, Step step) {
    auto& list = stepLists_[which];
    bool lacking = false;
    // Indexing with a fresh size() each time stays valid when a step adds a system and the vector
    // reallocates. Erasing waits until after the loop so that no system is skipped.
    for (std::size_t i = 0; i < list.size(); ++i) {
        System* s = list[i];
        step(*s);
        lacking = lacking || s->lacksStep_[which];
    }
    if (lacking)
        list.erase(std::remove_if(list.begin(), list.end(), [which](System* s) { return s->lacksStep_[which]; }),
                   list.end());
}

void Runtime::RunFrame(double rawDeltaSeconds) {
    int fixedSteps = clock_.BeginFrame(rawDeltaSeconds);
    Time& t = clock_.time();
    ++framesRun_;

    input_.BeginFrame();
    for (const AppEvent& e : app_.TakePendingEvents()) {
        scene_->DeliverAppEvent(e);
        // Marked only after the scene has delivered the event, so components hear of the quit
        // first.
        if (e.kind == AppEvent::Kind::Quit) app_.MarkQuitDelivered();
    }
    std::vector<std::function<void()>> actions;
    // Swapping leaves the member list empty, so an action queued by one of these actions waits for
    // the next frame and does not disturb this loop.
    actions.swap(frameStartActions_);
    for (auto& action : actions) action();

    scene_->RunStarts();

    for (int i = 0; i < fixedSteps; ++i) {
        t.inFixedStep = true;
        // Time moves on before the step runs: with two steps of 0.02 s, the first sees fixedTime
        // 0.02 further on and the second 0.04.
        t.fixedTime += t.fixedDeltaTime;
        scene_->RunFixedUpdate();
        RunSystemStep(System::kFixedStep, [](System& s) { s.FixedStep(); });
        t.inFixedStep = false;
    }

    scene_->RunUpdate();
    RunSystemStep(System::kRoutineStep, [](System& s) { s.RoutineStep(); });
    RunSystemStep(System::kTweenStep, [](System& s) { s.TweenStep(); });
    scene_->RunLateUpdate();
    RunSystemStep(System::kEndOfFrame, [](System& s) { s.EndOfFrame(); });
    scene_->FlushDestroyed();

    if (!pendingScene_.empty()) {
        std::string next;
        // The request is cleared before loading, so one made during the load is kept for the end
        // of the next frame. A failed load is only logged, and the old scene goes on.
        next.swap(pendingScene_);
        std::vector<LoadError> errors;
        std::string requester = std::move(pendingSceneRequester_);
        if (!LoadScene(next, errors))
            Log((requester.empty() ? "" : requester + ": ") + "scene '" + next + "' not loaded:\n" + FormatErrors(errors));
    }
}

bool Runtime::ScreenPointOf(Entity& entity, Vector2& out) const {
    for (const auto& p : screenPointProviders_)
        if (p(entity, out)) return true;
    return false;
}

void Runtime::NotifyEntityDeactivated(Entity& entity) {
    // An index loop stays valid if a hook adds a system, which is then notified too.
    for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnEntityDeactivated(entity);
}

void Runtime::NotifyEntityDestroyed(Entity& entity) {
    for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s]->OnEntityDestroyed(entity);
}

}  // namespace engine

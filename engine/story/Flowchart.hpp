// The story flowchart: a component that runs a story file's blocks of commands and holds its variables.
// Game components keep a reference to it, read and write its variables by name, and send it messages;
// the story calls their operations by name in turn.
//
// Scene form: {"type": "Flowchart", "fields": {"story": "story:chapter1"}} (content/story/chapter1.json).
//
// Running rules (what a player sees):
// - A block runs its commands in order. A command that finishes at once lets the next one run in the
//   same frame; one that continues later (a wait, a tap, a fade) holds the block until it calls Continue.
// - A block is never run twice at the same time. A message, a call or the scene start that names a
//   block which is already running does not start it again and does not queue it: the running block
//   goes on where it is, and the log says so once per run. A call that would wait for such a block goes
//   on at once.
// - Blocks marked "start" begin in the flowchart's start step, after every command's Start, in file
//   order. Blocks marked with a message begin inside SendMessage, in file order when several answer it.
// - Waits count game time and end in the story's routine step (frame step 5) of the first frame whose
//   time has reached the end; a wait of 0 ends in the next routine step (the same frame when it began
//   in Update).
// - Deactivating or destroying the flowchart stops its blocks; a scene load therefore stops them too.
// - A block that runs more than kMaxStepsPerFrame commands in one frame without waiting (a jump loop
//   with no wait) is stopped with a log line instead of hanging the game.
//
// Variables: local ones start from the story's values when the flowchart is first used in a scene;
// global ones live in the story system and keep their values across scene loads (the first story that
// declares one gives its starting value). A name the story does not declare, or one read or written as
// another type, reads as false, 0, 0 or "" and ignores writes; the log says so once per name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/story/StoryProgram.hpp"

namespace engine {

class StorySystem;
class TypeRegistry;

class Flowchart : public Component {
public:
    static constexpr int kMaxStepsPerFrame = 10000;

    StorySource story;

    static void Register(TypeRegistry& registry);

    bool GetBooleanVariable(std::string_view name);
    void SetBooleanVariable(std::string_view name, bool value);
    int GetIntegerVariable(std::string_view name);
    void SetIntegerVariable(std::string_view name, int value);
    float GetFloatVariable(std::string_view name);
    void SetFloatVariable(std::string_view name, float value);
    std::string GetStringVariable(std::string_view name);
    void SetStringVariable(std::string_view name, std::string value);
    bool HasVariable(std::string_view name) const;

    // Starts every block that answers `message` (see the running rules above).
    void SendMessage(std::string_view message);
    // Starts the named block; false when there is none or it is already running.
    bool ExecuteBlock(std::string_view blockName);
    void StopBlock(std::string_view blockName);
    void StopAllBlocks();
    bool IsBlockRunning(std::string_view blockName) const;
    bool HasExecutingBlocks() const { return !running_.empty(); }
    std::vector<std::string> RunningBlockNames() const;

    // Replaces each "{$Name}" with the variable's value; unknown names stay as written (and are logged
    // once).
    std::string SubstituteVariables(std::string_view text);
    // A command's text: the literal, or the string variable it names.
    std::string TextOf(const StoryText& text);

    // The story's variable, local first, then global; null when the story does not declare it.
    StoryValue* FindVariable(std::string_view name);
    const StoryProgram* program() const { return story.program.get(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    ~Flowchart() override;

    // Called by the story system in the routine step.
    void StepTimers(double now);

private:
    friend class Command;

    struct Execution {
        int block = -1;
        int pc = 0;
        bool waiting = false;
        bool running = true;
        bool inLoop = false;
        bool warnedBusy = false;
        std::uint64_t entry = 0;
        std::vector<std::function<void()>> onEnd;
    };
    using ExecutionPtr = std::shared_ptr<Execution>;
    struct Timer {
        std::uint64_t id;
        double due;
        ExecutionPtr exec;
        std::uint64_t entry;
        std::function<void()> fn;
    };

    void EnsureVariables();
    StoryValue* Access(std::string_view name, VariableType type);
    void WarnOnce(const std::string& key, const std::string& line);
    std::string FileName() const;

    ExecutionPtr Find(int block) const;
    // A new run of `block`, not yet stepped; null (and a log line naming `why`) when it is running.
    ExecutionPtr Begin(int block, std::string_view why);
    void Run(const ExecutionPtr& exec);
    void End(const ExecutionPtr& exec, bool stopped);
    void ContinueCommand(int block, int index, std::uint64_t entry, int next);
    void AddTimer(int block, int index, std::uint64_t entry, double seconds, std::function<void()> fn);
    // Moves the run holding at (block, index) to the start of `target` (a jump).
    void Retarget(int block, std::uint64_t entry, int target);

    std::vector<ExecutionPtr> running_;
    std::vector<Timer> timers_;
    std::uint64_t nextTimer_ = 1;
    std::uint64_t nextEntry_ = 1;
    int stepsThisFrame_ = 0;
    bool variablesReady_ = false;
    StorySystem* system_ = nullptr;  // while enabled
    std::vector<StoryValue> locals_;  // by the index of the story's variable
    // The story system's value of each global, by the same index (the system never drops one).
    std::vector<StoryValue*> globalValues_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine

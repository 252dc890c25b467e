/*
 * Steps story blocks through their commands and keeps the story's variables. Begin creates a run,
 * and Run enters commands until one leaves it waiting. ContinueCommand or Retarget then sets the
 * next place and calls Run again, often from a callback fired by StepTimers, and End takes the run
 * out. Every command entry gets a new number, which lets late callbacks be told from current ones.
 * StepTimers also resets the step count that Run checks, so it has to be called every frame.
 */
#include "engine/story/Flowchart.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/StorySystem.hpp"

namespace engine {

void Flowchart::Register(TypeRegistry& registry) {
    registry.Add<Flowchart>("Flowchart")
        .Field("story", &Flowchart::story)
        .Property("runningBlocks", [](const Flowchart& f) { return f.RunningBlockNames(); })
        .Op("SendMessage", &Flowchart::SendMessage)
        .Op("ExecuteBlock", &Flowchart::ExecuteBlock)
        .Op("StopBlock", &Flowchart::StopBlock)
        .Op("StopAllBlocks", &Flowchart::StopAllBlocks);
}

Flowchart::~Flowchart() {
    // system_ is null after OnDisable, so this only matters for a component destroyed while it is
    // still registered.
    if (system_) system_->Remove(*this);
}

// ---- variables ----

std::string Flowchart::FileName() const { return program() ? program()->file : "a flowchart without a story"; }

// The key prefix (var, type, text, msg) keeps the same name apart for different faults. The set is
// not cleared, so a line appears once in the life of this component.
void Flowchart::WarnOnce(const std::string& key, const std::string& line) {
    if (warned_.insert(key).second) Log(line);
}

void Flowchart::EnsureVariables() {
    // Without a program the flag stays false, so a later call can still bind once a story is
    // there.
    if (variablesReady_ || !program()) return;
    variablesReady_ = true;
    // Bound here rather than in Awake: a component woken earlier in scene order may already message us.
    for (auto& block : story.program->blocks)
        for (auto& c : block.commands) c->flowchart_ = this;
    StorySystem& globals = runtime().system<StorySystem>();
    // Both lists get one entry per declared variable, so one index serves both. With a global A
    // and a local B, locals_ holds A's unused initial value and B, and globalValues_ holds A's
    // address and null.
    locals_.clear();
    globalValues_.clear();
    for (const StoryVariable& v : program()->variables) {
        locals_.push_back(v.initial);
        globalValues_.push_back(v.scope == VariableScope::Global ? &globals.Declare(v.name, v.initial) : nullptr);
    }
}

// The first declaration with a matching name decides. The result points at the live value, so
// writing through it changes the variable.
StoryValue* Flowchart::FindVariable(std::string_view name) {
    EnsureVariables();
    if (!program()) return nullptr;
    const auto& vars = program()->variables;
    for (std::size_t i = 0; i < vars.size(); ++i) {
        if (vars[i].name != name) continue;
        if (vars[i].scope == VariableScope::Local) return &locals_[i];
        // Declaring again hands back the same value untouched while its type is still ours; only another
        // story's declaration of the name as another type makes it start again.
        StoryValue* kept = i < globalValues_.size() ? globalValues_[i] : nullptr;
        // If this story declares Score as an int and another has since declared it as a string,
        // the types differ here and Declare stores our initial value again.
        if (kept && kept->type == vars[i].initial.type) return kept;
        return &runtime().system<StorySystem>().Declare(vars[i].name, vars[i].initial);
    }
    return nullptr;
}

bool Flowchart::HasVariable(std::string_view name) const { return program() && program()->FindVariable(name); }

// The typed getters and setters go through here and treat null as "use the default" or "drop the
// write". Types must match exactly: reading an int variable as a float gives 0 and a warning, with
// no conversion.
StoryValue* Flowchart::Access(std::string_view name, VariableType type) {
    StoryValue* v = FindVariable(name);
    if (v && v->type == type) return v;
    const std::string n(name);  // only a warning needs the name as a string
    if (!v)
        WarnOnce("var:" + n, fmt::format("story: variable '{}' is not declared in {}; it reads as the default and "
                                         "writes to it are ignored",
                                         n, FileName()));
    else
        WarnOnce("type:" + n, fmt::format("story: variable '{}' is {}, not {}; it reads as the default and writes "
                                          "to it are ignored",
                                          n, VariableTypeName(v->type), VariableTypeName(type)));
    return nullptr;
}

bool Flowchart::GetBooleanVariable(std::string_view name) {
    StoryValue* v = Access(name, VariableType::Bool);
    return v ? v->b : false;
}
void Flowchart::SetBooleanVariable(std::string_view name, bool value) {
    if (StoryValue* v = Access(name, VariableType::Bool)) v->b = value;
}
int Flowchart::GetIntegerVariable(std::string_view name) {
    StoryValue* v = Access(name, VariableType::Int);
    return v ? v->i : 0;
}
void Flowchart::SetIntegerVariable(std::string_view name, int value) {
    if (StoryValue* v = Access(name, VariableType::Int)) v->i = value;
}
float Flowchart::GetFloatVariable(std::string_view name) {
    StoryValue* v = Access(name, VariableType::Float);
    return v ? v->f : 0.0f;
}
void Flowchart::SetFloatVariable(std::string_view name, float value) {
    if (StoryValue* v = Access(name, VariableType::Float)) v->f = value;
}
std::string Flowchart::GetStringVariable(std::string_view name) {
    StoryValue* v = Access(name, VariableType::String);
    return v ? v->s : std::string();
}
void Flowchart::SetStringVariable(std::string_view name, std::string value) {
    if (StoryValue* v = Access(name, VariableType::String)) v->s = std::move(value);
}

// In "Hi {$Name}!" open is 3 and close is 9, so the name is the 4 characters from 5 and scanning
// resumes at 10. Inserted values are not scanned again, so a value that contains "{$" is not
// expanded.
std::string Flowchart::SubstituteVariables(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t open = text.find("{$", pos);
        // When no opening is found, close becomes npos too, so the single test below also covers
        // an opening without a closing brace. The rest is then copied as written.
        std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 2);
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        std::string name(text.substr(open + 2, close - open - 2));
        if (StoryValue* v = FindVariable(name)) {
            out += v->ToText();
        } else {
            out.append(text.substr(open, close - open + 1));
            WarnOnce("text:" + name, fmt::format("story: a text names '{{${}}}', which {} does not declare; it stays "
                                                 "as written",
                                                 name, FileName()));
        }
        pos = close + 1;
    }
    if (pos < text.size()) out.append(text.substr(pos));
    return out;
}

std::string Flowchart::TextOf(const StoryText& text) {
    if (text.variable.empty()) return text.literal;
    StoryValue* v = Access(text.variable, VariableType::String);
    return v ? v->s : std::string();
}

// ---- lifecycle ----

void Flowchart::Awake() { EnsureVariables(); }

void Flowchart::OnEnable() {
    system_ = &runtime().system<StorySystem>();
    system_->Add(*this);
}

void Flowchart::OnDisable() {
    // Stopping comes first, so OnStopped and the end callbacks run while the flowchart is still
    // registered.
    StopAllBlocks();
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

void Flowchart::Start() {
    if (!program()) return;
    for (auto& block : story.program->blocks)
        for (auto& c : block.commands) c->Start();
    for (std::size_t b = 0; b < program()->blocks.size(); ++b)
        if (program()->blocks[b].event == BlockEvent::Start)
            if (auto e = Begin(static_cast<int>(b), "the scene start")) Run(e);
}

// ---- blocks ----

void Flowchart::SendMessage(std::string_view message) {
    // The copy keeps the comparison steady even if a command run by an earlier block changes the
    // text behind the view.
    std::string m(message);
    if (!program()) {
        // The three warnings of this method share one key, so for each message only the first
        // reason met is logged.
        WarnOnce("msg:" + m, "story: flowchart on '" + entity().Path() + "' has no story; message '" + m + "' ignored");
        return;
    }
    if (!isActiveAndEnabled()) {
        WarnOnce("msg:" + m, "story: flowchart on '" + entity().Path() + "' is inactive; message '" + m + "' ignored");
        return;
    }
    bool answered = false;
    for (std::size_t b = 0; b < program()->blocks.size(); ++b) {
        const StoryBlock& block = program()->blocks[b];
        if (block.event != BlockEvent::Message || block.message != m) continue;
        // A busy block still counts as an answer, and Begin logs that case itself.
        answered = true;
        // Run goes as far as the block's first wait before the next block is looked at.
        if (auto e = Begin(static_cast<int>(b), "message '" + m + "'")) Run(e);
    }
    if (!answered) WarnOnce("msg:" + m, "story: no block of " + FileName() + " answers message '" + m + "'");
}

// True means the block was started; it may already have finished by the time this returns.
bool Flowchart::ExecuteBlock(std::string_view blockName) {
    int b = program() ? program()->FindBlock(blockName) : -1;
    if (b < 0) {
        Log("story: no block '" + std::string(blockName) + "' in " + FileName());
        return false;
    }
    auto e = Begin(b, "a call");
    if (!e) return false;
    Run(e);
    return true;
}

void Flowchart::StopBlock(std::string_view blockName) {
    int b = program() ? program()->FindBlock(blockName) : -1;
    if (auto e = b >= 0 ? Find(b) : nullptr) End(e, true);
}

void Flowchart::StopAllBlocks() {
    // End erases from running_ and may call code that starts or stops blocks, so the loop walks a
    // copy. A run that ended meanwhile is skipped by End's own check.
    auto runs = running_;
    for (auto& e : runs) End(e, true);
}

bool Flowchart::IsBlockRunning(std::string_view blockName) const {
    int b = program() ? program()->FindBlock(blockName) : -1;
    return b >= 0 && Find(b) != nullptr;
}

std::vector<std::string> Flowchart::RunningBlockNames() const {
    std::vector<std::string> names;
    for (const auto& e : running_) names.push_back(program()->blocks[static_cast<std::size_t>(e->block)].name);
    return names;
}

// At most one run can match, because Begin and Retarget both refuse a block that is already
// running.
Flowchart::ExecutionPtr Flowchart::Find(int block) const {
    for (const auto& e : running_)
        if (e->block == block) return e;
    return nullptr;
}

Flowchart::ExecutionPtr Flowchart::Begin(int block, std::string_view why) {
    if (auto busy = Find(block)) {
        if (!busy->warnedBusy) {
            busy->warnedBusy = true;
            Log(fmt::format("story: block '{}' is already running; {} does not start it again",
                            program()->blocks[static_cast<std::size_t>(block)].name, why));
        }
        return nullptr;
    }
    // Commands must have their flowchart_ set before Run enters the first of them.
    EnsureVariables();
    auto e = std::make_shared<Execution>();
    e->block = block;
    // The run is listed before its first command, so a command that calls its own block finds it
    // busy.
    running_.push_back(e);
    return e;
}

void Flowchart::Run(const ExecutionPtr& exec) {
    // A command that continues inside OnEnter only clears `waiting`; the loop already on the stack goes on,
    // so long stories do not grow the stack.
    if (exec->inLoop) return;
    exec->inLoop = true;
    while (exec->running && !exec->waiting) {
        // Looked up again on each pass, because a jump inside OnEnter changes exec->block.
        auto& commands = story.program->blocks[static_cast<std::size_t>(exec->block)].commands;
        // Moving past the last command is the normal end, and an empty block ends here at once.
        if (exec->pc < 0 || exec->pc >= static_cast<int>(commands.size())) {
            End(exec, false);
            break;
        }
        // The count is shared by all blocks of this flowchart. The 10000th command still runs; the
        // next one stops its block.
        if (++stepsThisFrame_ > kMaxStepsPerFrame) {
            Log(fmt::format("story: block '{}' ran {} commands in one frame without waiting; it is stopped",
                            program()->blocks[static_cast<std::size_t>(exec->block)].name, kMaxStepsPerFrame));
            End(exec, true);
            break;
        }
        Command& c = *commands[static_cast<std::size_t>(exec->pc)];
        // Set before OnEnter, because ContinueCommand ignores a run that is not waiting. Setting
        // it afterwards would undo a continue made inside OnEnter and hold the block for good.
        exec->waiting = true;
        // Numbers are not reused. If a loop enters the same command as entry 7 and later as entry
        // 12, a callback from entry 7 no longer matches.
        exec->entry = nextEntry_++;
        c.entry_ = exec->entry;
        c.OnEnter();
    }
    exec->inLoop = false;
}

// Callers pass their own shared pointer, not a reference into running_, since the erase below
// would shift or destroy that element.
void Flowchart::End(const ExecutionPtr& exec, bool stopped) {
    if (!exec->running) return;
    // Cleared first, so a stop made from within OnStopped returns at once.
    exec->running = false;
    if (stopped && exec->waiting) {
        auto& commands = story.program->blocks[static_cast<std::size_t>(exec->block)].commands;
        if (exec->pc >= 0 && exec->pc < static_cast<int>(commands.size()))
            commands[static_cast<std::size_t>(exec->pc)]->OnStopped();
    }
    running_.erase(std::remove(running_.begin(), running_.end(), exec), running_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.exec == exec; }),
                  timers_.end());
    // Callers that wait for this run go on, also when it was stopped, so that a stop never strands them.
    auto callbacks = std::move(exec->onEnd);
    // The run is already off the list, so a callback may start the same block again.
    for (auto& f : callbacks) f();
}

void Flowchart::ContinueCommand(int block, int index, std::uint64_t entry, int next) {
    auto e = Find(block);
    if (!e || !e->waiting || e->pc != index || e->entry != entry) return;  // stale: that entry is over
    // An index outside the block is allowed and makes Run end it: 3 in a block of three commands
    // finishes the block.
    e->pc = next;
    e->waiting = false;
    Run(e);
}

void Flowchart::AddTimer(int block, int index, std::uint64_t entry, double seconds, std::function<void()> fn) {
    auto e = Find(block);
    if (!e || e->pc != index || e->entry != entry) return;
    // A wait of 1.5 seconds added at time 12 is due at 13.5.
    timers_.push_back({nextTimer_++, runtime().time().time + seconds, e, entry, std::move(fn)});
}

// The same run moves on into the target, so its onEnd callbacks fire when the target ends. The
// target must be a valid block index, as it is not checked here.
void Flowchart::Retarget(int block, std::uint64_t entry, int target) {
    auto e = Find(block);
    if (!e || e->entry != entry) return;
    // A block may jump to its own start, although Find would report it as running.
    if (target != block && Find(target)) {
        Log(fmt::format("story: block '{}' is already running; the jump from '{}' only ends '{}'",
                        program()->blocks[static_cast<std::size_t>(target)].name,
                        program()->blocks[static_cast<std::size_t>(block)].name,
                        program()->blocks[static_cast<std::size_t>(block)].name));
        End(e, false);
        return;
    }
    // Timers of the command being left must not fire in the target block.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.exec == e; }),
                  timers_.end());
    e->block = target;
    e->pc = 0;
    e->warnedBusy = false;
    e->waiting = false;
    Run(e);
}

void Flowchart::StepTimers(double now) {
    stepsThisFrame_ = 0;
    // Callbacks add and erase timers, so the due ones are copied first. A timer added by a
    // callback waits for the next step, even with zero seconds.
    std::vector<Timer> due;
    for (const Timer& t : timers_)
        if (t.due <= now + Time::kEpsilon) due.push_back(t);
    // Timers with equal due times keep the order in which they were added.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (const Timer& t : due) {
        auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& x) { return x.id == t.id; });
        if (it == timers_.end()) continue;  // its block stopped meanwhile
        timers_.erase(it);
        // Continuing a command does not erase its timers, so one may outlast its entry and is
        // dropped here.
        if (!t.exec->running || t.exec->entry != t.entry) continue;
        t.fn();
    }
}

}  // namespace engine

// The command base of the story runtime and the registry of command types by name. Built-in commands
// and the game's own (its spoken line, its item command) register the same way:
//
//   engine::StoryCommands(registry)
//       .Add<SayDO>("SayDO", {.category = "Narrative", .help = "Writes text in a dialog box."})
//       .Field("targetTextObject", &SayDO::targetTextObject)
//       .Field("text", &SayDO::text);
//
// Contract of a command (what the flowchart calls, in this order):
//   Read      while the scene loads: the command's members from the story file. The default reads the
//             registered fields through their FieldTraits, so entity and component references resolve
//             against the scene with the file and place of any fault.
//   Validate  right after Read: a command may refuse (a missing reference) by reporting through
//             load.Error and returning false; the scene then does not load.
//   Start     in the flowchart's start step, for every command of the story in file order, before
//             the blocks that run at the scene's start.
//   OnEnter   when the running block reaches it. The command calls Continue() once it is done: at once
//             (inside OnEnter) or later (after a tap, a fade). Until then the block holds here.
//   OnStopped when the block is stopped while it holds at this command; a later Continue() from this
//             entry is ignored.
// Continue() called later runs the block's next commands at once, inside that call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/reflect/FieldTraits.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/story/StoryValue.hpp"

namespace engine {

class Flowchart;
class StoryLoadContext;
struct CommandTypeInfo;

// A text in a story command: a literal, or a reference to a string variable of the story.
// Story form: "Hello" or {"variable": "Name"}.
struct StoryText {
    std::string literal;
    std::string variable;  // non-empty: read the variable at run time
};

template <>
struct FieldTraits<StoryText> {
    static std::string KindName() { return "story text"; }
    static bool Read(const Value& v, StoryText& out, FieldContext& ctx);
    static Value Write(const StoryText& t);
};

class Command {
public:
    Command() = default;
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    virtual bool Read(const Value& data, StoryLoadContext& load);
    virtual bool Validate(StoryLoadContext& load) { return true; }
    virtual void Start() {}
    virtual void OnEnter() = 0;
    virtual void OnStopped() {}
    // One line for authors' listings and the dump.
    virtual std::string GetSummary() const { return {}; }

    const std::string& typeName() const;
    const std::string& category() const;
    const std::string& helpText() const;
    Flowchart& GetFlowchart() const { return *flowchart_; }
    int blockIndex() const { return block_; }
    int commandIndex() const { return index_; }
    // Where the command stands in its story file ("content/story/a.json at /blocks/0/commands/3").
    const std::string& place() const { return place_; }

protected:
    // The block goes on with the next command.
    void Continue();
    // Runs `fn` after `seconds` of game time, in the story's routine step, unless the block stops first
    // or leaves this command.
    void After(double seconds, std::function<void()> fn);
    // For control-flow commands: go on at another command of the same block.
    void ContinueAt(int commandIndex);
    // Starts another block (the running rule applies) and goes on: at once, or when that run ends.
    void CallBlock(int block, bool wait);
    // Ends this block's run here and starts `block` in its place (a block already running elsewhere is
    // left as it is; this run just ends).
    void JumpToBlock(int block);
    // Ends this block's run.
    void StopOwnBlock();

private:
    friend class Flowchart;
    friend class StoryLoader;
    friend class CommandRegistry;

    const CommandTypeInfo* type_ = nullptr;
    Flowchart* flowchart_ = nullptr;
    int block_ = -1;
    int index_ = -1;
    std::uint64_t entry_ = 0;  // which entry of the command this is; stale continues are ignored
    std::string place_;
};

struct CommandFieldInfo {
    std::string name;
    std::string kind;
    std::function<bool(Command&, const Value&, FieldContext&)> read;
    // Load-time check of what FieldTraits cannot see (a story text's variable).
    std::function<bool(Command&, StoryLoadContext&)> check;
};

struct CommandTypeInfo {
    std::string name;
    std::string category;
    std::string help;
    std::function<std::unique_ptr<Command>()> factory;
    std::vector<CommandFieldInfo> fields;

    const CommandFieldInfo* FindField(std::string_view n) const;
};

struct CommandTypeOptions {
    std::string category;
    std::string help;
};

bool CheckStoryTextVariable(const StoryText& text, StoryLoadContext& load);

template <class T>
class CommandTypeBuilder {
public:
    explicit CommandTypeBuilder(CommandTypeInfo& info) : info_(info) {}

    template <class C, class M>
    CommandTypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field must belong to the command or one of its bases");
        CommandFieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<M>::KindName();
        f.read = [member](Command& c, const Value& v, FieldContext& ctx) {
            return FieldTraits<M>::Read(v, static_cast<T&>(c).*member, ctx);
        };
        if constexpr (std::is_same_v<M, StoryText>) {
            f.check = [member](Command& c, StoryLoadContext& load) {
                return CheckStoryTextVariable(static_cast<T&>(c).*member, load);
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    CommandTypeInfo& info_;
};

class CommandRegistry {
public:
    // Registering a name again replaces it.
    template <class T>
    CommandTypeBuilder<T> Add(std::string name, CommandTypeOptions options = {}) {
        static_assert(std::is_base_of_v<Command, T>, "only commands are registered");
        CommandTypeInfo& info = AddType(std::move(name));
        info.category = std::move(options.category);
        info.help = std::move(options.help);
        info.factory = [] { return std::unique_ptr<Command>(new T()); };
        return CommandTypeBuilder<T>(info);
    }

    const CommandTypeInfo* Find(std::string_view name) const;
    std::vector<std::string> Names() const;  // sorted
    std::unique_ptr<Command> Create(std::string_view name) const;

private:
    CommandTypeInfo& AddType(std::string name);

    std::deque<CommandTypeInfo> types_;
    std::map<std::string, CommandTypeInfo*, std::less<>> byName_;
};

// The command types that live beside the component types of `registry`.
inline CommandRegistry& StoryCommands(TypeRegistry& registry) { return registry.Extension<CommandRegistry>(); }

}  // namespace engine

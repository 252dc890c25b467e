// A story as the runtime holds it: its declared variables and its blocks of commands, read from a story
// file (docs/story-format.md) and checked against the scene that holds the flowchart.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldContext.hpp"
#include "engine/reflect/Value.hpp"
#include "engine/scene/Asset.hpp"
#include "engine/story/Command.hpp"
#include "engine/story/StoryValue.hpp"

namespace engine {

class Entity;
class Runtime;

// Local variables belong to one flowchart and start again with each scene; global ones live in the
// story system and keep their values across scene loads.
enum class VariableScope { Local, Global };

struct StoryVariable {
    std::string name;
    VariableScope scope = VariableScope::Local;
    StoryValue initial;
};

// What starts a block besides calls and jumps: nothing, the scene's start, or a named message.
enum class BlockEvent { None, Start, Message };

struct StoryBlock {
    std::string name;
    BlockEvent event = BlockEvent::None;
    std::string message;
    std::vector<std::unique_ptr<Command>> commands;
};

struct StoryProgram {
    std::string file;  // for messages: "content/story/a.json"
    std::vector<StoryVariable> variables;
    std::vector<StoryBlock> blocks;

    const StoryVariable* FindVariable(std::string_view name) const;
    int FindBlock(std::string_view name) const;  // -1 when absent
    bool AnswersMessage(std::string_view message) const;
};

// A story file as parsed, before it is checked against a scene. Cached by the resources as
// "story:NAME" (content/story/NAME.json, or inline in a scene's "assets").
class StoryDocument : public Asset {
public:
    static constexpr const char* kAssetKind = "story";
    std::string file;         // the file, or a description of the inline place
    std::string basePointer;  // where the story starts inside that file ("" for a story file)
    Value root;
};

// What a command sees of the story and the scene while it is read and checked.
class StoryLoadContext {
public:
    StoryLoadContext(FieldContext& fields, const StoryProgram& program, Entity& owner)
        : fields_(fields), program_(program), owner_(owner) {}

    // Resolution against the scene; its pointer is the current place in the story file.
    FieldContext& fields() { return fields_; }
    const StoryProgram& program() const { return program_; }
    // The entity that carries the flowchart.
    Entity& owner() const { return owner_; }
    Runtime& runtime() const;

    void Error(std::string message) { fields_.Error(std::move(message)); }
    // Null and a report unless the story declares `name`; with `type`, its value must fit that type.
    const StoryVariable* RequireVariable(std::string_view name, const VariableType* type = nullptr);
    // -1 and a report when no block has that name.
    int RequireBlock(std::string_view name);

private:
    FieldContext& fields_;
    const StoryProgram& program_;
    Entity& owner_;
};

// The flowchart's reference to its story: "story:NAME". Reading it loads the file and checks every
// block, command, variable and reference; each fault is reported with the story file and its JSON
// pointer, and the scene does not load.
struct StorySource {
    std::shared_ptr<StoryProgram> program;
    std::string key;  // "story:NAME"
};

template <>
struct FieldTraits<StorySource> {
    static std::string KindName() { return "story"; }
    static bool Read(const Value& v, StorySource& out, FieldContext& ctx);
    static Value Write(const StorySource& s) { return s.key.empty() ? Value() : Value(s.key); }
};

}  // namespace engine

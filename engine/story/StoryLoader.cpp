/*
 * Turns story JSON into a StoryProgram that a Flowchart can run, and reports what is wrong with it
 * in terms of places in the JSON. Reading a flowchart's story field resolves the document and
 * hands it to Compile, which reads variables, then all block heads, then commands. That order lets
 * a command refer to any variable and to blocks further down. Errors are collected rather than
 * stopping at the first, and a single one means no program is returned. The lookups at the top
 * serve both this loading and the running flowchart.
 */
#include "engine/story/StoryLoader.hpp"

#include <fmt/format.h>

#include "engine/reflect/Json.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/BuiltinCommands.hpp"
#include "engine/story/StorySystem.hpp"

namespace engine {

// ---- the program and what commands see of it ----

const StoryVariable* StoryProgram::FindVariable(std::string_view name) const {
    // The pointer goes into the variables vector and holds only while that vector does not grow;
    // ReadVariables has finished before commands ask for any.
    for (const auto& v : variables)
        if (v.name == name) return &v;
    return nullptr;
}

int StoryProgram::FindBlock(std::string_view name) const {
    // The index returned is the number by which runs and jumps identify a block. Names are checked
    // to be unique in ReadBlockHeads, so the first match is the only one.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].name == name) return static_cast<int>(i);
    return -1;
}

bool StoryProgram::AnswersMessage(std::string_view message) const {
    // The event is tested as well as the text, so a block that is not started by messages never
    // matches.
    for (const auto& b : blocks)
        if (b.event == BlockEvent::Message && b.message == message) return true;
    return false;
}

Runtime& StoryLoadContext::runtime() const { return owner_.runtime(); }

// Reports the problem itself and returns null, so a caller need only give up. A null type accepts
// a variable of any type; otherwise StoryTypesFit decides whether the declared type will do.
const StoryVariable* StoryLoadContext::RequireVariable(std::string_view name, const VariableType* type) {
    const StoryVariable* v = program_.FindVariable(name);
    if (!v) {
        std::vector<std::string> names;
        for (const auto& d : program_.variables) names.push_back(d.name);
        auto hints = Suggest(name, names);
        Error("variable '" + std::string(name) + "' is not declared in the story's \"variables\"" +
              (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
        return nullptr;
    }
    if (type && !StoryTypesFit(v->initial.type, *type)) {
        Error(fmt::format("variable '{}' is {}; {} is needed here", v->name, VariableTypeName(v->initial.type),
                          VariableTypeName(*type)));
        return nullptr;
    }
    return v;
}

// Returns -1 after reporting an unknown name. Since all heads are read before the first command, a
// command in block 0 can name block 5.
int StoryLoadContext::RequireBlock(std::string_view name) {
    int b = program_.FindBlock(name);
    if (b < 0) {
        std::vector<std::string> names;
        for (const auto& blk : program_.blocks) names.push_back(blk.name);
        auto hints = Suggest(name, names);
        Error("no block named '" + std::string(name) + "'" + (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
    }
    return b;
}

// ---- story assets ----

void RegisterStoryAssets(Resources& resources) {
    // Two ways to make a StoryDocument: from a file by name, where "chapter1" is read from
    // "story/chapter1.json", and from data written inline among the scene's assets. Neither checks
    // the content; that happens in Compile.
    resources.RegisterKind(
        StoryDocument::kAssetKind,
        [](Resources& res, std::string_view name, std::string& whyNot) -> std::shared_ptr<Asset> {
            std::string path;
            auto doc = std::make_shared<StoryDocument>();
            if (!res.ReadJson("story/" + std::string(name) + ".json", doc->root, path, whyNot)) return nullptr;
            doc->file = path;
            return doc;
        },
        [](const Value& data, FieldContext& ctx) -> std::shared_ptr<Asset> {
            auto doc = std::make_shared<StoryDocument>();
            doc->file = "the scene's assets";
            // Inline data sits somewhere inside the scene, so error pointers have to start from
            // that place rather than from the document's root.
            doc->basePointer = ctx.pointer;
            doc->root = data;
            return doc;
        });
}

// ---- the check ----

namespace {

void UnknownMember(FieldContext& ctx, const std::string& key, const std::vector<std::string>& allowed, const char* what) {
    // The guard adds the key to the pointer while the error is made, so the message points at the
    // unknown member and not at its parent.
    FieldPointerGuard guard(ctx, key);
    auto hints = Suggest(key, allowed);
    std::string list;
    for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
    ctx.Error(fmt::format("unknown member '{}' of {}; expected {}{}", key, what, list,
                          hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
}

}  // namespace

std::shared_ptr<StoryProgram> StoryLoader::Compile(const StoryDocument& doc, Entity& owner, const CommandRegistry& commands,
                                                   FieldContext& ctx) {
    // Success is judged by errors added from here on, so errors already in ctx do not reject this
    // story.
    std::size_t before = ctx.errors.size();
    auto program = std::make_shared<StoryProgram>();
    program->file = doc.file;
    const Value& root = doc.root;
    if (!root.IsObject()) {
        ctx.Error(std::string("a story holds an object with \"variables\" and \"blocks\", not ") + root.TypeName());
        return nullptr;
    }
    const Value* vars = nullptr;
    const Value* blocks = nullptr;
    for (const auto& [key, value] : root.Members()) {
        if (key == "variables") vars = &value;
        else if (key == "blocks") blocks = &value;
        else if (key != "comment") UnknownMember(ctx, key, {"variables", "blocks", "comment"}, "a story");
    }
    // Variables come first because commands check names and types against them. A fault here does
    // not stop the block passes, so one load can report faults in all parts.
    if (vars) ReadVariables(*vars, *program, owner, ctx);
    if (!blocks) {
        ctx.Error("a story needs a \"blocks\" array");
    } else if (!blocks->IsArray()) {
        FieldPointerGuard guard(ctx, "blocks");
        ctx.Error("expected an array of blocks");
    } else {
        ReadBlockHeads(*blocks, *program, ctx);
        // Needs the heads in place: it fills program.blocks[i] from the block at the same index.
        ReadCommands(*blocks, *program, doc, owner, commands, ctx);
    }
    if (ctx.errors.size() != before) return nullptr;
    return program;
}

void StoryLoader::ReadVariables(const Value& vars, StoryProgram& program, Entity& owner, FieldContext& ctx) {
    FieldPointerGuard guard(ctx, "variables");
    if (!vars.IsObject()) {
        ctx.Error("expected an object of variables by name");
        return;
    }
    // A faulty variable is reported and left out, and the loop goes on. A command that requires it
    // will then report it as undeclared too.
    for (const auto& [name, decl] : vars.Members()) {
        FieldPointerGuard g(ctx, name);
        if (name.empty()) {
            ctx.Error("a variable needs a name");
            continue;
        }
        // Looked up ahead of the member loop, so "value" can be read by the right type even when
        // it is written before "type".
        const Value* type = decl.IsObject() ? decl.Find("type") : nullptr;
        StoryVariable v;
        v.name = name;
        // On success this call also writes the type into v.initial.type, which the next statement
        // uses to build a full default value. An int with no "value" therefore starts from the Int
        // default.
        if (!type || !type->IsString() || !VariableTypeFromName(type->AsString(), v.initial.type)) {
            ctx.Error("a variable is {\"type\": \"bool\" | \"int\" | \"float\" | \"string\"[, \"value\": ...][, "
                      "\"scope\": \"local\" | \"global\"]}");
            continue;
        }
        v.initial = StoryValue::Default(v.initial.type);
        bool ok = true;
        for (const auto& [key, member] : decl.Members()) {
            if (key == "type" || key == "comment") continue;
            if (key == "value") {
                std::string why;
                if (!ReadStoryLiteral(member, v.initial.type, v.initial, why)) {
                    FieldPointerGuard gv(ctx, key);
                    ctx.Error(why);
                    ok = false;
                }
            } else if (key == "scope") {
                if (member.IsString() && (member.AsString() == "local" || member.AsString() == "global")) {
                    v.scope = member.AsString() == "global" ? VariableScope::Global : VariableScope::Local;
                } else {
                    FieldPointerGuard gs(ctx, key);
                    ctx.Error("scope is \"local\" or \"global\"");
                    ok = false;
                }
            } else {
                UnknownMember(ctx, key, {"type", "value", "scope", "comment"}, "a variable");
                ok = false;
            }
        }
        if (!ok) continue;
        if (v.scope == VariableScope::Global) {
            // Only checks and does not declare: the global comes into being when the flowchart
            // binds its variables. A held value of another type is refused here, because this
            // story's accesses by its own type would otherwise all fail at run time.
            const StoryValue* held = owner.runtime().system<StorySystem>().FindGlobal(name);
            if (held && held->type != v.initial.type) {
                ctx.Error(fmt::format("global variable '{}' is already {} (a story loaded earlier declared it); "
                                      "this story declares it {}",
                                      name, VariableTypeName(held->type), VariableTypeName(v.initial.type)));
                continue;
            }
        }
        program.variables.push_back(std::move(v));
    }
}

void StoryLoader::ReadBlockHeads(const Value& blocks, StoryProgram& program, FieldContext& ctx) {
    FieldPointerGuard guard(ctx, "blocks");
    for (std::size_t i = 0; i < blocks.Size(); ++i) {
        FieldPointerGuard g(ctx, std::to_string(i));
        const Value& b = blocks[i];
        // Added even when the entry turns out not to be an object, so that index i here stays
        // index i in the JSON. ReadCommands and the duplicate message below both rely on this.
        program.blocks.emplace_back();
        StoryBlock& block = program.blocks.back();
        if (!b.IsObject()) {
            ctx.Error(std::string("expected a block object, got ") + b.TypeName());
            continue;
        }
        for (const auto& [key, member] : b.Members()) {
            if (key != "name" && key != "event" && key != "message" && key != "commands" && key != "comment") {
                UnknownMember(ctx, key, {"name", "event", "message", "commands", "comment"}, "a block");
                continue;
            }
            // Errors about a member's value point at that member; the checks after the loop
            // concern absent or conflicting members and point at the block.
            FieldPointerGuard gm(ctx, key);
            if (key == "name") {
                if (!member.IsString() || member.AsString().empty()) ctx.Error("a block name is a non-empty string");
                else block.name = member.AsString();
            } else if (key == "event") {
                if (member.IsString() && member.AsString() == "start") block.event = BlockEvent::Start;
                else if (member.IsString() && member.AsString() == "message") block.event = BlockEvent::Message;
                else ctx.Error("event is \"start\" or \"message\"");
            } else if (key == "message") {
                if (!member.IsString() || member.AsString().empty()) ctx.Error("a message name is a non-empty string");
                else block.message = member.AsString();
            } else if (key == "commands") {
                if (!member.IsArray()) ctx.Error("expected an array of commands");
            }
        }
        if (!b.Has("name")) ctx.Error("a block needs a \"name\"");
        if (!b.Has("commands")) ctx.Error("a block needs a \"commands\" array");
        // Has is tested so that a "message" that is present but malformed, already reported above,
        // does not give a second error.
        if (block.event == BlockEvent::Message && block.message.empty() && !b.Has("message"))
            ctx.Error("a block with event \"message\" needs the \"message\" that starts it");
        if (block.event != BlockEvent::Message && b.Has("message"))
            ctx.Error("\"message\" is only read with \"event\": \"message\"");
        // Compares with earlier blocks only, as j stops before the block just added: for the third
        // block j is 0 and 1. Empty names are skipped, since a missing or bad name has its own
        // error.
        for (std::size_t j = 0; j + 1 < program.blocks.size(); ++j)
            if (!block.name.empty() && program.blocks[j].name == block.name)
                ctx.Error(fmt::format("block name '{}' is already used by /blocks/{}", block.name, j));
    }
}

void StoryLoader::ReadCommands(const Value& blocks, StoryProgram& program, const StoryDocument& doc, Entity& owner,
                               const CommandRegistry& commands, FieldContext& ctx) {
    FieldPointerGuard guard(ctx, "blocks");
    for (std::size_t i = 0; i < blocks.Size(); ++i) {
        const Value* list = blocks[i].IsObject() ? blocks[i].Find("commands") : nullptr;
        // ReadBlockHeads has already reported a missing or mistyped list, so it is passed over
        // silently here.
        if (!list || !list->IsArray()) continue;
        FieldPointerGuard gb(ctx, std::to_string(i));
        FieldPointerGuard gc(ctx, "commands");
        // This reference stays valid because no blocks are added during this pass.
        StoryBlock& block = program.blocks[i];
        // Counted per block, so a fault in one block does not keep the conditionals of another
        // from being linked and checked.
        std::size_t before = ctx.errors.size();
        for (std::size_t j = 0; j < list->Size(); ++j) {
            FieldPointerGuard g(ctx, std::to_string(j));
            const Value& data = (*list)[j];
            const Value* name = data.IsObject() ? data.Find("command") : nullptr;
            if (!name || !name->IsString()) {
                ctx.Error("a command is an object with a \"command\" name");
                continue;
            }
            auto command = commands.Create(name->AsString());
            if (!command) {
                FieldPointerGuard gn(ctx, "command");
                auto hints = Suggest(name->AsString(), commands.Names());
                ctx.Error("unknown command '" + name->AsString() + "'" +
                          (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
                continue;
            }
            command->block_ = static_cast<int>(i);
            // Flowchart::ContinueCommand compares a command's index with pc, so it must equal the
            // position in block.commands. The skips above would break that match, but each also
            // adds an error, and Compile then returns no program.
            command->index_ = static_cast<int>(j);
            command->place_ = doc.file + " at " + ctx.pointer;
            StoryLoadContext load(ctx, program, owner);
            // Validate sees only a command that read successfully. At this point all block heads
            // are known, but commands further down have not been read yet.
            if (command->Read(data, load)) command->Validate(load);
            block.commands.push_back(std::move(command));
        }
        // Conditionals pair up only in a block whose commands all read.
        if (ctx.errors.size() == before) LinkConditionals(block, ctx);
    }
}

// ---- the flowchart's field ----

bool FieldTraits<StorySource>::Read(const Value& v, StorySource& out, FieldContext& ctx) {
    // Null is a valid value meaning no story; the flowchart then has a null program, which its
    // methods check for.
    if (v.IsNull()) {
        out = {};
        return true;
    }
    // rfind with position 0 tests for the prefix, and the length check refuses "story:" with
    // nothing after it. For "story:chapter1" the asset name is what follows the first 6
    // characters.
    if (!v.IsString() || v.AsString().rfind("story:", 0) != 0 || v.AsString().size() <= 6)
        return detail::TypeError(ctx, "a story name such as \"story:chapter1\"", v), false;
    if (!ctx.resolveEntity || !ctx.resolveAsset) {
        ctx.Error("stories are read only while a scene loads");
        return false;
    }
    std::string why;
    // The name "." stands for the entity that holds this flowchart; its runtime supplies the
    // command registry and the globals.
    Entity* owner = ctx.resolveEntity(".", why);
    if (!owner) {
        ctx.Error(why.empty() ? "the flowchart's entity cannot be found" : why);
        return false;
    }
    auto doc = std::dynamic_pointer_cast<StoryDocument>(ctx.resolveAsset("story", v.AsString().substr(6), why));
    if (!doc) {
        ctx.Error(why.empty() ? "story \"" + v.AsString() + "\" not found" : why);
        return false;
    }
    // A separate context gives the story its own error list and pointers that start in the story
    // document. Only the resolvers and the operation check are taken over from the scene's
    // context.
    FieldContext inner;
    inner.resolveEntity = ctx.resolveEntity;
    inner.resolveAsset = ctx.resolveAsset;
    inner.resolveTemplate = ctx.resolveTemplate;
    inner.checkOperation = ctx.checkOperation;
    inner.pointer = doc->basePointer;
    // With no registry installed, the empty one makes each command fail as unknown, which is
    // reported like any other fault.
    static const CommandRegistry kNoCommands;
    const CommandRegistry* commands = owner->runtime().types().FindExtension<CommandRegistry>();
    // Compiled anew on each read, even when the document is shared. Commands store their flowchart
    // and current entry in themselves, so two flowcharts with the same story need separate
    // programs.
    auto program = StoryLoader::Compile(*doc, *owner, commands ? *commands : kNoCommands, inner);
    // Each fault is passed on with the story's file and pointer in its text, because the outer
    // context only knows the place of the field in the scene.
    for (const auto& fault : inner.errors)
        ctx.Error(fmt::format("{} at {}: {}", doc->file, fault.pointer.empty() ? "/" : fault.pointer, fault.message));
    // On failure out is left untouched; program and key are set together only after a complete
    // compile.
    if (!program) return false;
    out.program = std::move(program);
    out.key = v.AsString();
    return true;
}

}  // namespace engine

/*
 * Loads a command's fields, resumes or redirects its block at run time, and keeps the command
 * types by name. A command made through the registry carries a pointer to its type record, which
 * drives field reading, the name getters and the hints for unknown fields. At run time the work is
 * handed to the flowchart along with block, index and entry, so a late call can be told apart from
 * the current entry.
 */
#include "engine/story/Command.hpp"

#include <algorithm>

#include "engine/story/Flowchart.hpp"
#include "engine/story/StoryProgram.hpp"

namespace engine {

bool FieldTraits<StoryText>::Read(const Value& v, StoryText& out, FieldContext& ctx) {
    if (v.IsString()) {
        out = {v.AsString(), {}};
        return true;
    }
    const Value* variable = v.IsObject() ? v.Find("variable") : nullptr;
    // The object must hold this one member and nothing else: {"variable": "Name"} passes, while an
    // added second key or an empty name is a type error.
    if (variable && variable->IsString() && v.Size() == 1 && !variable->AsString().empty()) {
        out = {{}, variable->AsString()};
        return true;
    }
    detail::TypeError(ctx, "a text or {\"variable\": \"Name\"}", v);
    return false;
}

Value FieldTraits<StoryText>::Write(const StoryText& t) {
    if (t.variable.empty()) return Value(t.literal);
    Value o = Value::MakeObject();
    o.Set("variable", Value(t.variable));
    return o;
}

bool CheckStoryTextVariable(const StoryText& text, StoryLoadContext& load) {
    if (text.variable.empty()) return true;
    VariableType type = VariableType::String;
    return load.RequireVariable(text.variable, &type) != nullptr;
}

// ---- the command base ----

namespace {
// The getters return references, so a command without a type needs a string that outlives the
// call.
const std::string kNoText;
}

const std::string& Command::typeName() const { return type_ ? type_->name : kNoText; }
const std::string& Command::category() const { return type_ ? type_->category : kNoText; }
const std::string& Command::helpText() const { return type_ ? type_->help : kNoText; }

bool Command::Read(const Value& data, StoryLoadContext& load) {
    FieldContext& ctx = load.fields();
    // Errors gather in a shared list, so success means no growth: with 2 errors on entry, it must
    // still hold 2 at the end.
    std::size_t before = ctx.errors.size();
    for (const auto& [key, value] : data.Members()) {
        if (key == "command" || key == "comment") continue;
        FieldPointerGuard guard(ctx, key);
        const CommandFieldInfo* field = type_ ? type_->FindField(key) : nullptr;
        if (!field) {
            std::vector<std::string> names;
            if (type_)
                for (const auto& f : type_->fields) names.push_back(f.name);
            auto hints = Suggest(key, names);
            load.Error("unknown field '" + key + "' of " + typeName() +
                       (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
            continue;
        }
        // Covers a reader that fails without reporting; otherwise the unchanged count would pass
        // as success.
        if (!field->read(*this, value, ctx) && ctx.errors.size() == before) load.Error("cannot read field '" + key + "'");
    }
    // The checks look at stored values, so they run only once every given field was read.
    if (ctx.errors.size() != before) return false;
    if (type_)
        for (const auto& f : type_->fields)
            if (f.check) {
                FieldPointerGuard guard(ctx, f.name);
                f.check(*this, load);
            }
    return ctx.errors.size() == before;
}

void Command::Continue() { ContinueAt(index_ + 1); }

void Command::ContinueAt(int commandIndex) {
    if (flowchart_) flowchart_->ContinueCommand(block_, index_, entry_, commandIndex);
}

void Command::After(double seconds, std::function<void()> fn) {
    if (flowchart_) flowchart_->AddTimer(block_, index_, entry_, seconds, std::move(fn));
}

void Command::CallBlock(int block, bool wait) {
    Flowchart& f = *flowchart_;
    auto run = f.Begin(block, "a call from block '" + f.program()->blocks[static_cast<std::size_t>(block_)].name + "'");
    // With no new run there is nothing to wait for, so the caller moves on instead of holding
    // here.
    if (!run) {
        Continue();
        return;
    }
    if (wait) {
        // Copied now because entry_ may have changed by the time the called run ends.
        std::uint64_t entry = entry_;
        // Must be added before Run, since the called block may finish inside that call.
        run->onEnd.push_back([this, entry] { flowchart_->ContinueCommand(block_, index_, entry, index_ + 1); });
    }
    f.Run(run);
    if (!wait) Continue();
}

void Command::JumpToBlock(int block) { flowchart_->Retarget(block_, entry_, block); }

void Command::StopOwnBlock() {
    auto run = flowchart_->Find(block_);
    // The entry must match, or a late call could end a newer run of the same block.
    if (run && run->entry == entry_) flowchart_->End(run, false);
}

// ---- the registry ----

const CommandFieldInfo* CommandTypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

CommandTypeInfo& CommandRegistry::AddType(std::string name) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        *it->second = CommandTypeInfo{};
        it->second->name = std::move(name);
        return *it->second;
    }
    // A deque keeps its elements in place as it grows at the end, which the stored pointers rely
    // on.
    types_.emplace_back();
    CommandTypeInfo& info = types_.back();
    info.name = name;
    byName_[std::move(name)] = &info;
    return info;
}

const CommandTypeInfo* CommandRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> CommandRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, info] : byName_) names.push_back(name);
    return names;
}

std::unique_ptr<Command> CommandRegistry::Create(std::string_view name) const {
    const CommandTypeInfo* info = Find(name);
    if (!info || !info->factory) return nullptr;
    auto c = info->factory();
    // Set after construction, so a command's constructor sees no type yet. The registry must
    // outlive the command.
    c->type_ = info;
    return c;
}

}  // namespace engine

/*
 * Runs the story's built-in commands in two stages. At load, each command reads and checks its
 * members, turning operators and block names into enum values and indices, and reports faults
 * through the load context. LinkConditionals then joins each If to its branches by command index,
 * which has to happen before a block with conditions runs. At run time OnEnter acts on the
 * flowchart's variables, blocks or scene, and then continues, waits, or hands control to another
 * command or block. RegisterBuiltinCommands ties the classes to their story names.
 */
#include "engine/story/BuiltinCommands.hpp"

#include <cmath>
#include <fmt/format.h>
#include <filesystem>
#include <initializer_list>
#include <limits>

#include "engine/app/Log.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/story/StoryProgram.hpp"

namespace engine {
namespace {

// Members other than those listed (and "command", "comment") are faults.
bool OnlyMembers(const Value& data, std::initializer_list<const char*> allowed, StoryLoadContext& load) {
    // Copied to strings because Suggest takes the same list to find a near match. The loop below
    // does not stop at the first unknown member, so one load reports them all.
    std::vector<std::string> names(allowed.begin(), allowed.end());
    bool ok = true;
    for (const auto& [key, v] : data.Members()) {
        if (key == "command" || key == "comment") continue;
        bool known = false;
        for (const auto& n : names) known = known || n == key;
        if (known) continue;
        FieldPointerGuard guard(load.fields(), key);
        auto hints = Suggest(key, names);
        load.Error("unknown member '" + key + "'" + (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
        ok = false;
    }
    return ok;
}

// Reports a missing member itself, so callers return false without a second report. The report
// stands at the command, since there is no member to point at.
const Value* RequiredMember(const Value& data, const char* key, StoryLoadContext& load) {
    const Value* v = data.Find(key);
    if (!v) load.Error(std::string("this command needs \"") + key + "\"");
    return v;
}

// A missing member is reported at the command, a wrong one at the member itself. `out` is written
// only on success.
bool RequiredString(const Value& data, const char* key, StoryLoadContext& load, std::string& out) {
    const Value* v = RequiredMember(data, key, load);
    if (!v) return false;
    if (!v->IsString() || v->AsString().empty()) {
        FieldPointerGuard guard(load.fields(), key);
        load.Error("expected a non-empty string");
        return false;
    }
    out = v->AsString();
    return true;
}

// A value in a command: a literal, or {"variable": "Name"} read when the command runs.
struct Operand {
    // Non-empty means the operand is a variable. `literal` then holds a default of the declared
    // type, used by Get as a fallback and by InvokeCommand to test conversions.
    std::string variable;
    StoryValue literal;

    // Call this only after ReadOperand has accepted the operand: the result of FindVariable is
    // used without a null check, which holds because the name was found in the program at load.
    VariableType type(const StoryProgram& p) const {
        return variable.empty() ? literal.type : p.FindVariable(variable)->initial.type;
    }
    // Looks the variable up at each call, so a command entered twice sees the value of the moment.
    // If the flowchart does not have the variable, the result is the default of the declared type.
    StoryValue Get(Flowchart& f) const {
        if (variable.empty()) return literal;
        StoryValue* v = f.FindVariable(variable);
        return v ? *v : StoryValue::Default(literal.type);
    }
    std::string Text() const { return variable.empty() ? literal.ToText() : variable; }
};

// An object must hold exactly one member, a string "variable", so {"variable": "Coins", "x": 1} is
// refused. Anything else has to be a plain literal. The caller sets the field pointer first, so
// that the reports here land on the right member.
bool ReadOperand(const Value& v, StoryLoadContext& load, Operand& out) {
    if (v.IsObject()) {
        const Value* name = v.Find("variable");
        if (!name || !name->IsString() || v.Size() != 1) {
            load.Error("expected a literal or {\"variable\": \"Name\"}");
            return false;
        }
        const StoryVariable* decl = load.RequireVariable(name->AsString());
        if (!decl) return false;
        out.variable = decl->name;
        out.literal = StoryValue::Default(decl->initial.type);
        return true;
    }
    if (!ReadAnyStoryLiteral(v, out.literal)) {
        load.Error(std::string("expected a boolean, a number, a text or {\"variable\": \"Name\"}, not ") + v.TypeName());
        return false;
    }
    return true;
}

// The shared head of SetVariable, If and ElseIf: {"variable", "operator", "value"} about a declared
// variable, whose declaration is returned (null after a report).
const StoryVariable* ReadSubject(const Value& data, StoryLoadContext& load, std::string& variable, std::string& op) {
    if (!OnlyMembers(data, {"variable", "operator", "value"}, load)) return nullptr;
    if (!RequiredString(data, "variable", load, variable)) return nullptr;
    // Looked up within its own scope so that an undeclared name is reported at "variable", while
    // the pointer is back at the command for the checks that follow.
    const StoryVariable* subject;
    {
        FieldPointerGuard guard(load.fields(), "variable");
        subject = load.RequireVariable(variable);
    }
    // Without an "operator" the caller's default stays. A value that is not a string becomes "?",
    // which is in neither operator table, so the caller's lookup fails and gives its usual
    // operator report.
    if (const Value* o = data.Find("operator")) op = o->IsString() ? o->AsString() : "?";
    return subject;
}

// Operators are looked up once, when the story loads; a running command only switches on the result.
enum class SetOperator { Assign, Add, Subtract, Multiply, Divide };
enum class CompareOperator { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

template <class Op>
struct OperatorName {
    Op op;
    const char* text;
};
// Used in both directions: FindOperator reads story text into the enum, and OperatorText turns it
// back for summaries. A new operator needs an entry here as well as in the enum and in Combine.
constexpr OperatorName<SetOperator> kSetOperators[] = {{SetOperator::Assign, "="},   {SetOperator::Add, "+="},
                                                       {SetOperator::Subtract, "-="}, {SetOperator::Multiply, "*="},
                                                       {SetOperator::Divide, "/="}};
constexpr OperatorName<CompareOperator> kCompareOperators[] = {
    {CompareOperator::Equal, "=="}, {CompareOperator::NotEqual, "!="},   {CompareOperator::Less, "<"},
    {CompareOperator::LessOrEqual, "<="}, {CompareOperator::Greater, ">"}, {CompareOperator::GreaterOrEqual, ">="}};

// Leaves `out` untouched when the text is unknown, so callers must test the result before they
// trust the operator.
template <class Op, std::size_t N>
bool FindOperator(const OperatorName<Op> (&names)[N], const std::string& text, Op& out) {
    for (const auto& n : names) {
        if (text == n.text) {
            out = n.op;
            return true;
        }
    }
    return false;
}

template <class Op, std::size_t N>
const char* OperatorText(const OperatorName<Op> (&names)[N], Op op) {
    for (const auto& n : names) {
        if (n.op == op) return n.text;
    }
    return "?";
}

// ---- SetVariable ----

class SetVariableCommand : public Command {
public:
    std::string variable;
    SetOperator op = SetOperator::Assign;
    Operand value;

    // Checks run from the variable to the operator to the value, because the declared type decides
    // which operators and values are allowed. Each failure returns at once, so a command gets one
    // report from these steps.
    bool Read(const Value& data, StoryLoadContext& load) override {
        std::string opText = "=";
        const StoryVariable* target = ReadSubject(data, load, variable, opText);
        const Value* v = target ? RequiredMember(data, "value", load) : nullptr;
        if (!target || !v) return false;
        VariableType t = target->initial.type;
        bool numeric = t == VariableType::Int || t == VariableType::Float;
        bool known = FindOperator(kSetOperators, opText, op);
        // "+=" on a text or boolean variable is refused even though the operator is known. This
        // lets Apply treat everything but Assign as arithmetic on numbers.
        if (!known || (op != SetOperator::Assign && !numeric)) {
            FieldPointerGuard guard(load.fields(), "operator");
            load.Error(numeric ? "operator is one of =, +=, -=, *=, /="
                               : std::string("a ") + VariableTypeName(t) + " variable is only set with =");
            return false;
        }
        FieldPointerGuard guard(load.fields(), "value");
        if (!ReadOperand(*v, load, value)) return false;
        // A variable operand is judged by its declared type, so a mismatch stops the load instead
        // of showing up in the middle of the story.
        if (!StoryTypesFit(value.type(load.program()), t)) {
            load.Error(fmt::format("variable '{}' is {}; a {} value does not fit", variable, VariableTypeName(t),
                                   VariableTypeName(value.type(load.program()))));
            return false;
        }
        return true;
    }

    void OnEnter() override {
        Apply();
        Continue();
    }

    std::string GetSummary() const override {
        return variable + " " + OperatorText(kSetOperators, op) + " " + value.Text();
    }

private:
    // Divide falls to the default. Assign does not get here, and a zero divisor is turned away
    // beforehand, both by Apply.
    static double Combine(SetOperator op, double a, double b) {
        switch (op) {
            case SetOperator::Add: return a + b;
            case SetOperator::Subtract: return a - b;
            case SetOperator::Multiply: return a * b;
            default: return a / b;
        }
    }

    void Apply() {
        StoryValue* target = GetFlowchart().FindVariable(variable);
        if (!target) return;
        StoryValue operand = value.Get(GetFlowchart());
        if (op == SetOperator::Assign) {
            // Goes through a number so that the variable stays a Float: assigning the Int 3 stores
            // 3.0 as Float. A plain copy would also copy the operand's type.
            if (target->type == VariableType::Float) *target = StoryValue::Float(static_cast<float>(operand.AsNumber()));
            else *target = operand;
            return;
        }
        // Both sides are widened to double, so whole-number arithmetic cannot overflow before the
        // clamp below.
        double a = target->AsNumber();
        double b = operand.AsNumber();
        // Covers whole and fractional variables alike. The story goes on after the log line, since
        // OnEnter calls Continue in either case.
        if (op == SetOperator::Divide && b == 0) {
            Log("story: " + place() + ": '" + variable + "' is not divided by zero; it keeps its value");
            return;
        }
        double r = Combine(op, a, b);
        if (target->type == VariableType::Float) {
            target->f = static_cast<float>(r);
            return;
        }
        // Whole-number division truncates, as authors of counters expect; results out of range stop at
        // the ends instead of wrapping around.
        r = std::trunc(r);
        // Must come before the cast, as converting an out-of-range double to int is undefined. For
        // example 2147483647 + 1 gives 2147483648 as a double and is stored as 2147483647, while
        // -7 / 2 gives -3.5, truncated to -3.
        r = std::fmax(std::fmin(r, std::numeric_limits<int>::max()), std::numeric_limits<int>::min());
        target->i = static_cast<int>(r);
    }
};

// ---- If, ElseIf, Else, End ----

class ConditionCommand : public Command {
public:
    std::string variable;
    CompareOperator op = CompareOperator::Equal;
    Operand value;

    // Follows the order of SetVariable's Read, but "value" is looked for after the operator check
    // because a boolean subject may leave it out.
    bool Read(const Value& data, StoryLoadContext& load) override {
        std::string opText = "==";
        const StoryVariable* subject = ReadSubject(data, load, variable, opText);
        if (!subject) return false;
        VariableType t = subject->initial.type;
        bool known = FindOperator(kCompareOperators, opText, op);
        // With an unknown operator `op` keeps its default Equal and counts as unordered, so the
        // test below has to look at `known` too.
        bool ordered = op != CompareOperator::Equal && op != CompareOperator::NotEqual;
        bool numeric = t == VariableType::Int || t == VariableType::Float;
        if (!known || (ordered && !numeric)) {
            FieldPointerGuard guard(load.fields(), "operator");
            load.Error(numeric ? "operator is one of ==, !=, <, <=, >, >="
                               : std::string("a ") + VariableTypeName(t) + " variable compares with == or !=");
            return false;
        }
        const Value* v = data.Find("value");
        if (!v) {
            // "If this flag" reads naturally without a value.
            if (t != VariableType::Bool) return RequiredMember(data, "value", load), false;
            // The condition is now the same as comparing with a literal true. With "!=" and no
            // value it therefore holds when the flag is false.
            value.literal = StoryValue::Bool(true);
            return true;
        }
        FieldPointerGuard guard(load.fields(), "value");
        if (!ReadOperand(*v, load, value)) return false;
        VariableType vt = value.type(load.program());
        // Int and Float may be mixed, since Holds compares them as doubles. Booleans and texts
        // compare only with their own type, because Holds reads the same member from both sides.
        bool fits = numeric ? (vt == VariableType::Int || vt == VariableType::Float) : vt == t;
        if (!fits) {
            load.Error(fmt::format("variable '{}' is {} and cannot be compared with a {} value", variable,
                                   VariableTypeName(t), VariableTypeName(vt)));
            return false;
        }
        return true;
    }

    // Evaluated afresh at each call, with no stored result. If the flowchart lacks the variable
    // the condition is false whatever the operator, so even "!=" does not hold.
    bool Holds() {
        StoryValue* subject = GetFlowchart().FindVariable(variable);
        if (!subject) return false;
        StoryValue other = value.Get(GetFlowchart());
        if (subject->IsNumber()) {
            double a = subject->AsNumber(), b = other.AsNumber();
            switch (op) {
                case CompareOperator::Equal: return a == b;
                case CompareOperator::NotEqual: return a != b;
                case CompareOperator::Less: return a < b;
                case CompareOperator::LessOrEqual: return a <= b;
                case CompareOperator::Greater: return a > b;
                case CompareOperator::GreaterOrEqual: return a >= b;
            }
        }
        // Only booleans and texts arrive here, and Read has limited those to == and !=, so
        // anything other than Equal means NotEqual.
        bool same = subject->type == VariableType::Bool ? subject->b == other.b : subject->s == other.s;
        return op == CompareOperator::Equal ? same : !same;
    }

    std::string GetSummary() const override {
        return variable + " " + OperatorText(kCompareOperators, op) + " " + value.Text();
    }
};

// Both members refer into the block's command list: the pointer does not own its command, and the
// index is a position. Commands must not be added, removed or reordered after linking.
struct Branch {
    ConditionCommand* condition;  // null for Else and End: always taken
    int index;
};

// Picks the branch for the whole chain, so the conditions of later ElseIf commands are tested from
// here and not when those commands are entered. The first one that holds wins, and the rest are
// not evaluated.
class IfCommand : public ConditionCommand {
public:
    std::vector<Branch> chain;  // the ElseIf, Else and End that follow, in order

    void OnEnter() override {
        if (Holds()) return Continue();
        // Goes to the command after the branch head, because entering an ElseIf or Else itself
        // would skip to after End. The End entry has no condition, so when nothing holds and there
        // is no Else the block goes on just after End.
        for (const Branch& b : chain)
            if (!b.condition || b.condition->Holds()) return ContinueAt(b.index + 1);
        // A linked chain finishes with End, which is always taken, so this is reached only when
        // the chain is empty.
        Continue();
    }
};

// Reached in order only after a taken branch has run to its end: skip to after End.
class ElseIfCommand : public ConditionCommand {
public:
    // Index of the matching End, set by LinkConditionals. Left at -1 it would send the block back
    // to its first command, as OnEnter continues at end + 1.
    int end = -1;
    void OnEnter() override { ContinueAt(end + 1); }
};

class ElseCommand : public Command {
public:
    int end = -1;
    bool Read(const Value& data, StoryLoadContext& load) override { return OnlyMembers(data, {}, load); }
    void OnEnter() override { ContinueAt(end + 1); }
};

// Reached when the last branch runs to its end, or when an If with no other branches held. Jumps
// from the chain go past it.
class EndCommand : public Command {
public:
    bool Read(const Value& data, StoryLoadContext& load) override { return OnlyMembers(data, {}, load); }
    void OnEnter() override { Continue(); }
};

// ---- timing and flow ----

class WaitCommand : public Command {
public:
    float seconds = 0;
    bool Validate(StoryLoadContext& load) override {
        // The finite check is needed besides the comparison, since infinity is also >= 0 and such
        // a wait would not end.
        if (std::isfinite(seconds) && seconds >= 0) return true;
        FieldPointerGuard guard(load.fields(), "seconds");
        load.Error("a wait lasts zero or more seconds");
        return false;
    }
    void OnEnter() override {
        // The block holds here until the callback runs. Capturing `this` relies on After dropping
        // the callback if the block stops or leaves this command. A wait of 0 takes the same path
        // and does not continue inside OnEnter.
        After(seconds, [this] { Continue(); });
    }
    std::string GetSummary() const override { return FormatGeneral(seconds) + " s"; }
};

class CallCommand : public Command {
public:
    std::string block;
    bool wait = true;
    // Found by name once, at load. Validate accepts only an index of zero or more, so OnEnter can
    // use it without a check.
    int target = -1;
    bool Validate(StoryLoadContext& load) override {
        FieldPointerGuard guard(load.fields(), "block");
        target = load.RequireBlock(block);
        return target >= 0;
    }
    // No Continue here: CallBlock goes on by itself, at once or when the called run ends, and a
    // second one would advance the block twice.
    void OnEnter() override { CallBlock(target, wait); }
    std::string GetSummary() const override { return block + (wait ? " (wait)" : ""); }
};

class JumpCommand : public Command {
public:
    std::string block;
    int target = -1;
    bool Validate(StoryLoadContext& load) override {
        FieldPointerGuard guard(load.fields(), "block");
        target = load.RequireBlock(block);
        return target >= 0;
    }
    // The run of this block ends here, so there is nothing to continue.
    void OnEnter() override { JumpToBlock(target); }
    std::string GetSummary() const override { return block; }
};

class StopCommand : public Command {
public:
    bool all = false;
    void OnEnter() override {
        if (all) GetFlowchart().StopAllBlocks();
        else StopOwnBlock();
    }
    std::string GetSummary() const override { return all ? "every block" : "this block"; }
};

// ---- the world outside the story ----

class SendMessageCommand : public Command {
public:
    std::string message;
    Ref<Flowchart> target;  // empty: this flowchart

    bool Validate(StoryLoadContext& load) override {
        FieldPointerGuard guard(load.fields(), "message");
        if (message.empty()) {
            load.Error("a message needs a non-empty name");
            return false;
        }
        // A message to another flowchart is accepted unchecked, because the program at hand only
        // knows its own blocks. Without a target, some block of this story has to answer it, which
        // catches misspelt names at load.
        if (target || load.program().AnswersMessage(message)) return true;
        std::vector<std::string> names;
        // Only blocks started by a message are offered as suggestions, since other blocks would
        // not answer one.
        for (const auto& b : load.program().blocks)
            if (b.event == BlockEvent::Message) names.push_back(b.message);
        auto hints = Suggest(message, names);
        load.Error("no block of this story answers message '" + message + "'" +
                   (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
        return false;
    }
    void OnEnter() override {
        Flowchart* to = target ? target.get() : &GetFlowchart();
        if (to) to->SendMessage(message);
        else Log("story: " + place() + ": the flowchart to send '" + message + "' to is gone");
        Continue();
    }
    std::string GetSummary() const override { return message; }
};

// Keeps the component and operation as names and finds them again at each call. The load-time
// checks catch spelling and type faults; Call still has to cope with a target that has gone since.
class InvokeCommand : public Command {
public:
    EntityRef target;
    std::string component;
    std::string operation;
    bool hasArg = false;
    Arg arg;
    // Non-empty: the argument comes from this variable at each call and `arg` is not used.
    std::string argVariable;

    bool Read(const Value& data, StoryLoadContext& load) override {
        FieldContext& ctx = load.fields();
        if (!OnlyMembers(data, {"target", "call", "arg"}, load)) return false;
        const Value* t = RequiredMember(data, "target", load);
        std::string call;
        if (!t || !RequiredString(data, "call", load, call)) return false;
        Entity* e = nullptr;
        {
            FieldPointerGuard guard(ctx, "target");
            if (!detail::ReadEntityPath(*t, e, ctx)) return false;
            // Reading the path can succeed and still give no entity, so that case needs its own
            // report.
            if (!e) return load.Error("an Invoke needs a target entity"), false;
        }
        const OpInfo* opInfo = nullptr;
        {
            FieldPointerGuard guard(ctx, "call");
            auto dot = call.find('.');
            // Both sides of the dot must have text: "Door", ".Open" and "Door." are refused. The
            // split is at the first dot, so further dots would belong to the operation name.
            if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
                return load.Error("expected \"Component.Operation\", got \"" + call + "\""), false;
            target = EntityRef(e);
            component = call.substr(0, dot);
            operation = call.substr(dot + 1);
            // An optional hook of the field context that can refuse the operation with its own
            // message. The lookup below runs either way, as its result supplies the argument type.
            if (ctx.checkOperation) {
                std::string problem = ctx.checkOperation(*e, component, operation);
                if (!problem.empty()) return load.Error(problem), false;
            }
            Component* c = e->GetComponentByTypeName(component);
            opInfo = c && c->typeInfo() ? c->typeInfo()->FindOp(operation) : nullptr;
            if (!opInfo)
                return load.Error(component + " on '" + e->Path() + "' has no operation '" + operation + "'"), false;
        }
        return ReadArgument(data.Find("arg"), opInfo->arg, load);
    }

    void OnEnter() override {
        Call();
        Continue();
    }

    std::string GetSummary() const override {
        return component + "." + operation + (hasArg ? " " + (argVariable.empty() ? arg.ToString() : argVariable) : "");
    }

private:
    // Argument and operation must agree both ways: a missing argument is a fault if one is wanted,
    // and a given one is a fault if none is. Only a given argument sets `hasArg`.
    bool ReadArgument(const Value* v, ArgKind wanted, StoryLoadContext& load) {
        if (!v) {
            if (wanted == ArgKind::None) return true;
            load.Error(fmt::format("{}.{} takes an argument of type {}; add \"arg\"", component, operation, ArgKindName(wanted)));
            return false;
        }
        FieldPointerGuard guard(load.fields(), "arg");
        if (wanted == ArgKind::None) {
            load.Error(component + "." + operation + " takes no argument");
            return false;
        }
        hasArg = true;
        if (v->IsObject()) {
            Operand o;
            if (!ReadOperand(*v, load, o)) return false;
            argVariable = o.variable;
            // ReadOperand left a default of the variable's declared type in the literal, and
            // converting it shows at load whether the operation can take that type. The converted
            // value is dropped, because Call reads the real one later.
            Arg probe = ToArg(o.literal);
            Arg converted;
            if (!probe.ConvertTo(wanted, converted))
                return load.Error(fmt::format("{}.{} takes {}, not the {} variable '{}'", component, operation,
                                              ArgKindName(wanted), VariableTypeName(o.literal.type), o.variable)),
                       false;
            return true;
        }
        return detail::ReadArgValue(*v, wanted, component + "." + operation, arg, load.fields());
    }

    static Arg ToArg(const StoryValue& v) {
        switch (v.type) {
            case VariableType::Bool: return Arg::Bool(v.b);
            case VariableType::Int: return Arg::Int(v.i);
            case VariableType::Float: return Arg::Float(v.f);
            case VariableType::String: return Arg::String(v.s);
        }
        return Arg::None();
    }

    void Call() {
        Entity* e = target.get();
        Component* c = e ? e->GetComponentByTypeName(component) : nullptr;
        if (!c) {
            Log("story: " + place() + ": " + component + "." + operation + " not called; its target is gone");
            return;
        }
        Arg a = arg;
        // Read at the moment of the call, so changes made by earlier commands are seen. A variable
        // that cannot be found passes no argument, and a failure from that is logged below.
        if (!argVariable.empty()) {
            StoryValue* v = GetFlowchart().FindVariable(argVariable);
            a = v ? ToArg(*v) : Arg::None();
        }
        std::string why;
        // A refused or failed call is only logged; OnEnter continues the block afterwards, so one
        // broken call does not hold up the story.
        if (!e->runtime().types().Invoke(*c, operation, hasArg ? a : Arg::None(), &why))
            Log("story: " + place() + ": " + component + "." + operation + " failed: " + why);
    }
};

class LoadSceneCommand : public Command {
public:
    std::string scene;
    bool Validate(StoryLoadContext& load) override {
        FieldPointerGuard guard(load.fields(), "scene");
        if (scene.empty()) return load.Error("a scene name is needed"), false;
        // A name of content/scenes/, checked like every other resource name, so that a story cannot send
        // the game to a file elsewhere ("/etc/passwd", "../../x"); the runtime takes anything with a
        // slash as a path, so a name has none.
        std::string checked;
        // The empty name was refused above, which front() depends on. Examples caught here are
        // "a/b", "..\x", ".hidden" and "camp.json"; the last would otherwise be looked for as
        // "camp.json.json".
        bool looksLikeAPath = scene.find_first_of("/\\") != std::string::npos || scene.front() == '.' ||
                              (scene.size() > 5 && scene.compare(scene.size() - 5, 5, ".json") == 0);
        if (looksLikeAPath ||
            !load.runtime().resources().ResolvePath("scenes/" + scene + ".json", checked))
            return load.Error("'" + scene + "' is not a scene name; a story names a scene of content/scenes/ "
                              "without folders or '..', such as \"campfire\""),
                   false;
        path_ = load.runtime().ResolveScenePath(scene);
        std::error_code error;
        // The overload with an error code does not throw. A path that cannot be examined gives
        // false and is reported as not found.
        if (std::filesystem::is_regular_file(path_, error)) return true;
        load.Error("scene '" + scene + "' not found (looked for " + path_ + ")");
        return false;
    }
    void OnEnter() override {
        const StoryProgram* program = GetFlowchart().program();
        // The block name only serves the reason text of the request. The index is checked against
        // the program first, so an absent program or block gives an empty name and the scene is
        // still requested.
        std::string block = program && blockIndex() >= 0 && blockIndex() < static_cast<int>(program->blocks.size())
                                ? program->blocks[static_cast<std::size_t>(blockIndex())].name
                                : std::string();
        GetFlowchart().runtime().RequestLoadScene(path_, "story: " + place() + " (block '" + block + "')");
        Continue();
    }
    std::string GetSummary() const override { return scene; }

private:
    std::string path_;  // resolved when the story loads
};

class LogCommand : public Command {
public:
    StoryText text;
    void OnEnter() override {
        // The text is resolved first, from the literal or the variable, and then variables are
        // substituted in the result, so a text that comes from a variable is treated the same way.
        Log(GetFlowchart().SubstituteVariables(GetFlowchart().TextOf(text)));
        Continue();
    }
    std::string GetSummary() const override { return text.variable.empty() ? text.literal : "{" + text.variable + "}"; }
};

// Adds the command's index to the pointer, so the report names the exact command under the block's
// "commands".
void LinkError(FieldContext& ctx, int index, std::string message) {
    FieldPointerGuard guard(ctx, std::to_string(index));
    ctx.Error(std::move(message));
}

}  // namespace

// One pass with a stack of open Ifs, so an End closes the innermost one. For If 0, ElseIf 2, Else
// 4, End 6, the chain becomes 2 with its condition, then 4 and 6 without, and both `end` fields
// become 6. If the first condition fails and the second holds, the block goes on at 3, and on
// reaching 4 skips to 7.
void LinkConditionals(StoryBlock& block, FieldContext& ctx) {
    struct Open {
        IfCommand* head;
        int index;
        std::vector<int> branches;
        bool sawElse = false;
    };
    std::vector<Open> open;
    for (int j = 0; j < static_cast<int>(block.commands.size()); ++j) {
        Command* c = block.commands[static_cast<std::size_t>(j)].get();
        // ElseIfCommand shares the base ConditionCommand with IfCommand but does not derive from
        // it, so this cast does not match an ElseIf.
        if (auto* head = dynamic_cast<IfCommand*>(c)) {
            open.push_back({head, j, {}});
        } else if (dynamic_cast<ElseIfCommand*>(c) || dynamic_cast<ElseCommand*>(c)) {
            bool isElse = dynamic_cast<ElseCommand*>(c) != nullptr;
            const char* name = isElse ? "Else" : "ElseIf";
            if (open.empty()) LinkError(ctx, j, std::string(name) + " without an If before it");
            else if (open.back().sawElse) LinkError(ctx, j, std::string(name) + " after the Else of the If at " + std::to_string(open.back().index));
            else {
                // Only the index is kept for now, because the position of End is not yet known. A
                // branch that was reported as misplaced is not recorded and stays unlinked.
                open.back().branches.push_back(j);
                open.back().sawElse = isElse;
            }
        } else if (dynamic_cast<EndCommand*>(c)) {
            if (open.empty()) {
                LinkError(ctx, j, "End without an If before it");
                continue;
            }
            Open o = std::move(open.back());
            open.pop_back();
            // End joins the list as the last branch, which gives the chain an entry that is always
            // taken.
            o.branches.push_back(j);
            for (int b : o.branches) {
                Command* bc = block.commands[static_cast<std::size_t>(b)].get();
                if (auto* ei = dynamic_cast<ElseIfCommand*>(bc)) {
                    ei->end = j;
                    o.head->chain.push_back({ei, b});
                } else {
                    if (auto* e = dynamic_cast<ElseCommand*>(bc)) e->end = j;
                    o.head->chain.push_back({nullptr, b});
                }
            }
        }
    }
    // What remains on the stack was not closed. Each one is reported at its If, nested ones
    // included, starting with the outermost.
    for (const Open& o : open) LinkError(ctx, o.index, "If without an End after it");
}

// The names are the words used in story files, so changing one breaks existing stories. Commands
// registered without fields either have no members or override Read; those overrides do not call
// the default Read, so a Field added to them would not be read.
void RegisterBuiltinCommands(CommandRegistry& r) {
    r.Add<SetVariableCommand>("SetVariable", {"Variable", "Sets a variable, or changes a number by +=, -=, *= or /=."});
    r.Add<IfCommand>("If", {"Flow", "Runs the commands up to the next ElseIf, Else or End when the condition holds."});
    r.Add<ElseIfCommand>("ElseIf", {"Flow", "Tried when the If and ElseIf before it did not hold."});
    r.Add<ElseCommand>("Else", {"Flow", "Runs when no condition of its If held."});
    r.Add<EndCommand>("End", {"Flow", "Closes an If."});
    r.Add<WaitCommand>("Wait", {"Flow", "Waits some seconds of game time."}).Field("seconds", &WaitCommand::seconds);
    r.Add<CallCommand>("Call", {"Flow", "Starts another block, and waits for it unless \"wait\" is false."})
        .Field("block", &CallCommand::block)
        .Field("wait", &CallCommand::wait);
    r.Add<JumpCommand>("Jump", {"Flow", "Ends this block and goes on with another."}).Field("block", &JumpCommand::block);
    r.Add<StopCommand>("Stop", {"Flow", "Ends this block, or every block with \"all\"."}).Field("all", &StopCommand::all);
    r.Add<SendMessageCommand>("SendMessage", {"Flow", "Sends a message to this flowchart or another one."})
        .Field("message", &SendMessageCommand::message)
        .Field("target", &SendMessageCommand::target);
    r.Add<InvokeCommand>("Invoke", {"Scripting", "Calls an operation of a component in the scene by name."});
    r.Add<LoadSceneCommand>("LoadScene", {"Flow", "Loads another scene at the end of the frame."})
        .Field("scene", &LoadSceneCommand::scene);
    r.Add<LogCommand>("Log", {"Scripting", "Writes a line to the development log."}).Field("text", &LogCommand::text);
}

}  // namespace engine

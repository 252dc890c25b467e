/*
 * Reads event bindings from scene data, runs them by name, and writes them back in the same form.
 * Read turns an array of objects into BoundCall entries with the target already resolved and the
 * call text split in two. Invoke looks up the component by type name at call time and hands the
 * operation to the runtime's type registry. Run-time listeners live in a separate list that Read
 * and Write leave alone.
 */
#include "engine/scene/Event.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

// Ids count up from 1 and are not handed out again, even after RemoveAllListeners, so an old id
// cannot remove a newer listener.
int Event::AddListener(std::function<void(const Arg&)> listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

// An id that is not in the list changes nothing. The return right after erase matters, because
// erase invalidates the iterator.
void Event::RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->id == id) {
            listeners_.erase(it);
            return;
        }
}

void Event::Invoke(const Arg& arg) const {
    // Copies, so that a call may change the event (a listener that removes listeners).
    std::vector<BoundCall> calls = bound;
    for (const auto& call : calls) {
        Entity* target = call.target.get();
        if (!target) continue;  // its entity was destroyed since the scene loaded
        Component* c = target->GetComponentByTypeName(call.component);
        if (!c) continue;
        std::string why;
        // A failed call is logged and the loop goes on, so one bad binding does not stop the later
        // ones or the listeners.
        if (!target->runtime().types().Invoke(*c, call.operation, call.hasArg ? call.arg : arg, &why))
            Log("event call " + call.component + "." + call.operation + " failed: " + why);
    }
    // Copied after the bound calls have run, so a listener added by a bound call runs in this
    // Invoke, while one added by another listener waits for the next.
    auto listeners = listeners_;
    for (const auto& l : listeners) l.fn(arg);
}

namespace {

Value WriteArg(const Arg& a) {
    switch (a.kind) {
        case ArgKind::Bool: return Value(a.b);
        case ArgKind::Int: return Value(a.i);
        case ArgKind::Float: return Value(a.f);
        case ArgKind::String: return Value(a.s);
        case ArgKind::Entity: return detail::EntityPathValue(a.e.get());
        case ArgKind::None: break;
    }
    return Value();
}

}  // namespace

bool FieldTraits<Event>::Read(const Value& v, Event& out, FieldContext& ctx) {
    if (!v.IsArray()) return detail::TypeError(ctx, "an array of {\"target\", \"call\"} bindings", v), false;
    Event result;
    // A bad binding clears ok and moves on to the next, so one read reports the errors of several
    // bindings.
    bool ok = true;
    for (std::size_t i = 0; i < v.Size(); ++i) {
        FieldPointerGuard guard(ctx, std::to_string(i));
        const Value& b = v[i];
        const Value* target = b.IsObject() ? b.Find("target") : nullptr;
        const Value* call = b.IsObject() ? b.Find("call") : nullptr;
        if (!target || !call || !call->IsString()) {
            ctx.Error("a binding is {\"target\": \"@path\", \"call\": \"Component.Operation\"[, \"arg\": value]}");
            ok = false;
            continue;
        }
        BoundCall bc;
        Entity* e = nullptr;
        {
            FieldPointerGuard g(ctx, "target");
            if (!detail::ReadEntityPath(*target, e, ctx) || !e) {
                if (!e && target->IsNull()) ctx.Error("a binding needs a target entity");
                ok = false;
                continue;
            }
        }
        const std::string& text = call->AsString();
        // The split is at the first dot: "UIMove.MenuMoveDown" has it at 6, giving "UIMove" and
        // "MenuMoveDown". An empty half is refused.
        auto dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
            FieldPointerGuard g(ctx, "call");
            ctx.Error("expected \"Component.Operation\", got \"" + text + "\"");
            ok = false;
            continue;
        }
        bc.target = EntityRef(e);
        bc.component = text.substr(0, dot);
        bc.operation = text.substr(dot + 1);
        // Known once the operation is checked: the argument must then fit its parameter.
        std::optional<ArgKind> parameter;
        if (ctx.checkOperation) {
            std::string problem = ctx.checkOperation(*e, bc.component, bc.operation);
            if (!problem.empty()) {
                FieldPointerGuard g(ctx, "call");
                ctx.Error(problem);
                ok = false;
                continue;
            }
            if (Component* c = e->GetComponentByTypeName(bc.component); c && c->typeInfo())
                if (const OpInfo* op = c->typeInfo()->FindOp(bc.operation)) parameter = op->arg;
        }
        if (const Value* arg = b.Find("arg")) {
            FieldPointerGuard g(ctx, "arg");
            if (!detail::ReadArgValue(*arg, parameter, text, bc.arg, ctx)) {
                ok = false;
                continue;
            }
            bc.hasArg = true;
        }
        result.bound.push_back(std::move(bc));
    }
    // All or nothing: one bad binding leaves the event's previous bindings as they were.
    if (ok) out.bound = std::move(result.bound);
    return ok;
}

Value FieldTraits<Event>::Write(const Event& e) {
    Value a = Value::MakeArray();
    for (const auto& b : e.bound) {
        Value o = Value::MakeObject();
        o.Set("target", detail::EntityPathValue(b.target.get()));
        o.Set("call", b.component + "." + b.operation);
        // Written only when the binding has its own argument, so that reading it back keeps hasArg
        // false for the others.
        if (b.hasArg) o.Set("arg", WriteArg(b.arg));
        a.PushBack(std::move(o));
    }
    return a;
}

}  // namespace engine

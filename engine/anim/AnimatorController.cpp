/*
 * Turns controller data, from a file or inline in a scene, into a checked AnimatorController. A
 * reader walks the data and fills one controller, noting faults in a shared FieldContext and
 * mostly carrying on, so a single load can report several mistakes. Parameters and states must be
 * in place before transitions, because transitions store indices into those two lists instead of
 * names. A fault found on the way discards the whole controller at the end, so the half-filled
 * entries the reader leaves behind never get out of here.
 */
#include "engine/anim/AnimatorController.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/reflect/Json.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Resources.hpp"

namespace engine {

// Linear search by exact name that returns an index into `states`. Transitions and the default
// state keep such indices, so reordering or removing states after loading would make them point at
// the wrong state.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Keeps nothing but the context between calls. A FieldPointerGuard is opened for each member or
// array index being read, so an error raised in its scope is reported at that place. Event and
// Condition open none for themselves on entry: their callers have already entered the array index.
class Reader {
public:
    explicit Reader(FieldContext& ctx) : ctx_(ctx) {}

    void Unknown(const std::string& key, const std::vector<std::string>& allowed) {
        FieldPointerGuard guard(ctx_, key);
        auto hints = Suggest(key, allowed);
        ctx_.Error("unknown member '" + key + "'" + (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
    }

    // Refuses infinities, NaN and negative numbers, and zero too when `positive` is set: a clip
    // length or fps of 0 is a fault, an event time or exit time of 0 is not. On a fault `out`
    // keeps its old value, so later checks still have the default to work with.
    bool Number(const Value& v, const std::string& key, float& out, bool positive) {
        FieldPointerGuard guard(ctx_, key);
        if (!v.IsNumber() || !std::isfinite(v.AsDouble()) || v.AsDouble() < 0 || (positive && v.AsDouble() <= 0)) {
            ctx_.Error(positive ? "expected a number above 0" : "expected a number of 0 or more");
            return false;
        }
        out = static_cast<float>(v.AsDouble());
        return true;
    }

    // Checks the whole array before copying, so a list with one bad entry adds nothing to `out`.
    // Refusing empty arrays matters beyond this point: AnimFrames::directional() tells the two
    // kinds of frames apart by whether `up` has entries.
    bool Names(const Value& v, const std::string& key, std::vector<std::string>& out) {
        FieldPointerGuard guard(ctx_, key);
        bool ok = v.IsArray() && v.Size() > 0;
        for (std::size_t i = 0; ok && i < v.Size(); ++i) ok = v[i].IsString() && !v[i].AsString().empty();
        if (!ok) {
            ctx_.Error("expected a non-empty array of sprite names");
            return false;
        }
        for (const auto& n : v.Items()) out.push_back(n.AsString());
        return true;
    }

    // The position in `c.parameters` becomes the parameter's index, which conditions store. A
    // missing "value" leaves the default, false or 0.
    void Parameters(const Value& v, AnimatorController& c) {
        FieldPointerGuard guard(ctx_, "parameters");
        if (!v.IsObject()) return ctx_.Error("expected an object of parameters by name");
        for (const auto& [name, decl] : v.Members()) {
            FieldPointerGuard g(ctx_, name);
            const Value* type = decl.IsObject() ? decl.Find("type") : nullptr;
            const Value* value = decl.IsObject() ? decl.Find("value") : nullptr;
            AnimParameter p;
            p.name = name;
            if (!type || !type->IsString() || (type->AsString() != "bool" && type->AsString() != "float")) {
                ctx_.Error("a parameter is {\"type\": \"bool\" | \"float\"[, \"value\": ...]}");
                // The parameter is left out here, so a condition naming it will report a second
                // fault. A wrong "value" further down is milder: the parameter is still added and
                // conditions can find it.
                continue;
            }
            p.type = type->AsString() == "bool" ? AnimParameter::Type::Bool : AnimParameter::Type::Float;
            if (value && p.type == AnimParameter::Type::Bool) {
                if (value->IsBool()) p.defaultBool = value->AsBool();
                else ctx_.Error("a bool parameter's value is true or false");
            } else if (value) {
                if (value->IsNumber()) p.defaultFloat = static_cast<float>(value->AsDouble());
                else ctx_.Error("a float parameter's value is a number");
            }
            c.parameters.push_back(p);
        }
    }

    void Frames(const Value& v, AnimFrames& f) {
        FieldPointerGuard guard(ctx_, "frames");
        if (!v.IsObject()) return ctx_.Error("expected {\"fps\": n, \"sprites\": [...]} or {\"fps\": n, \"directions\": {...}}");
        bool hasFps = false;
        for (const auto& [key, member] : v.Members()) {
            if (key == "fps") hasFps = Number(member, key, f.fps, true);
            else if (key == "sprites") Names(member, key, f.sprites);
            else if (key == "directions") Directions(member, f);
            else if (key != "comment") Unknown(key, {"fps", "sprites", "directions"});
        }
        if (!v.Has("fps")) ctx_.Error("frames need \"fps\"");
        // Equal answers mean both or neither were given, and both cases are faults. Presence is
        // what counts, so a "sprites" list that is itself faulty doesn't draw this message as
        // well.
        if (v.Has("sprites") == v.Has("directions")) ctx_.Error("frames have either \"sprites\" or \"directions\"");
        (void)hasFps;
    }

    void Directions(const Value& v, AnimFrames& f) {
        FieldPointerGuard guard(ctx_, "directions");
        if (!v.IsObject()) return ctx_.Error("expected {\"up\": [...], \"down\": [...], \"left\": [...], \"right\": [...]}");
        for (const auto& [key, member] : v.Members()) {
            if (key == "up") Names(member, key, f.up);
            else if (key == "down") Names(member, key, f.down);
            else if (key == "left") Names(member, key, f.left);
            else if (key == "right") Names(member, key, f.right);
            else Unknown(key, {"up", "down", "left", "right"});
        }
        // All four sides are required; each missing one gets its own message, so {"up": [...],
        // "down": [...]} reports left and right.
        for (const char* d : {"up", "down", "left", "right"})
            if (!v.Has(d)) ctx_.Error(std::string("directional frames need \"") + d + "\"");
    }

    // Relies on `s.length` being final, since the event's time is checked against it. Without
    // "time" or "call" nothing is added; after other faults the event is still added, which is
    // harmless because the recorded error rejects the controller.
    void Event(const Value& v, AnimState& s) {
        if (!v.IsObject()) return ctx_.Error("an event is {\"time\": seconds, \"call\": \"Operation\"[, \"arg\": value]}");
        AnimEvent e;
        const Value* time = v.Find("time");
        const Value* call = v.Find("call");
        if (!time || !call) return ctx_.Error("an event needs \"time\" and \"call\"");
        // The small tolerance lets an event sit exactly on the end of the clip despite float
        // rounding. With a length of 0.5, a time of 0.5 passes and 0.6 is a fault. A time that
        // Number refused skips this check, so it is reported once.
        if (Number(*time, "time", e.time, false) && e.time > s.length + 1e-6f) {
            // Number's own guard ended when it returned, so the "time" member is entered again for
            // this message.
            FieldPointerGuard guard(ctx_, "time");
            ctx_.Error(fmt::format("the event lies after the end of the clip ({} s)", s.length));
        }
        if (!call->IsString() || call->AsString().empty()) {
            FieldPointerGuard guard(ctx_, "call");
            ctx_.Error("expected the name of an operation");
        } else {
            e.operation = call->AsString();
        }
        for (const auto& [key, member] : v.Members()) {
            if (key == "arg") {
                FieldPointerGuard guard(ctx_, key);
                // Text is taken as it stands; booleans and numbers go through the shared argument
                // reader, which gets the operation's name and the context. That is why the
                // operation is read before this loop.
                if (member.IsString()) e.arg = Arg::String(member.AsString());
                else if (member.IsBool() || member.IsNumber()) detail::ReadArgValue(member, std::nullopt, e.operation, e.arg, ctx_);
                else ctx_.Error("an event's argument is a boolean, a number or a text");
            } else if (key != "time" && key != "call" && key != "comment") {
                Unknown(key, {"time", "call", "arg"});
            }
        }
        s.events.push_back(e);
    }

    void States(const Value& v, AnimatorController& c) {
        FieldPointerGuard guard(ctx_, "states");
        if (!v.IsObject() || v.Size() == 0) return ctx_.Error("expected an object of states by name");
        for (const auto& [name, decl] : v.Members()) {
            FieldPointerGuard g(ctx_, name);
            AnimState s;
            s.name = name;
            if (!decl.IsObject()) {
                ctx_.Error("expected a state object");
                continue;
            }
            // Read ahead of the other members because events are checked against it, wherever it
            // stands in the object. With "length": 2, an event at 1.5 is accepted even if "events"
            // is written first; checked against the default of 1 it would be refused.
            if (const Value* length = decl.Find("length")) Number(*length, "length", s.length, true);
            for (const auto& [key, member] : decl.Members()) {
                if (key == "loop") {
                    if (member.IsBool()) s.loop = member.AsBool();
                    else {
                        FieldPointerGuard gl(ctx_, key);
                        ctx_.Error("expected true or false");
                    }
                } else if (key == "frames") {
                    Frames(member, s.frames);
                } else if (key == "events") {
                    FieldPointerGuard ge(ctx_, key);
                    if (!member.IsArray()) ctx_.Error("expected an array of events");
                    else
                        for (std::size_t i = 0; i < member.Size(); ++i) {
                            FieldPointerGuard gi(ctx_, std::to_string(i));
                            Event(member[i], s);
                        }
                } else if (key != "length" && key != "comment") {
                    Unknown(key, {"length", "loop", "frames", "events"});
                }
            }
            // Events may be written in any order but are kept by time. The sort is stable, so
            // events at the same time stay in the order they were written: times 0.5 (A), 0.2 (B),
            // 0.5 (C) become B, A, C.
            std::stable_sort(s.events.begin(), s.events.end(), [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
            c.states.push_back(std::move(s));
        }
    }

    // Returns a state index, -1 for "any", or -2 after a fault. FindState's own -1 for an unknown
    // name must not be passed on, since as a `from` it would mean any state. Where "any" is
    // allowed it wins over a state of that name.
    int StateRef(const Value* v, const AnimatorController& c, const char* key, bool anyAllowed) {
        FieldPointerGuard guard(ctx_, key);
        if (!v || !v->IsString()) {
            ctx_.Error(std::string("a transition needs \"") + key + "\", a state name" + (anyAllowed ? " or \"any\"" : ""));
            return -2;
        }
        if (anyAllowed && v->AsString() == "any") return -1;
        int s = c.FindState(v->AsString());
        if (s < 0) {
            std::vector<std::string> names;
            for (const auto& st : c.states) names.push_back(st.name);
            auto hints = Suggest(v->AsString(), names);
            ctx_.Error("no state named '" + v->AsString() + "'" + (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
            return -2;
        }
        return s;
    }

    void Condition(const Value& v, const AnimatorController& c, AnimTransition& t) {
        const Value* name = v.IsObject() ? v.Find("parameter") : nullptr;
        // Exactly two members are allowed, the parameter and one test, so even a "comment" is
        // refused here. A range takes two conditions: {"parameter": "X", "greater": 0.1, "less":
        // 0.5} has three members and is a fault.
        if (!name || !name->IsString() || v.Size() != 2)
            return ctx_.Error("a condition is {\"parameter\": NAME, \"is\": bool} or {\"parameter\": NAME, \"greater\" | \"less\": number}");
        AnimCondition cond;
        cond.parameter = c.FindParameter(name->AsString());
        if (cond.parameter < 0) {
            FieldPointerGuard guard(ctx_, "parameter");
            std::vector<std::string> names;
            for (const auto& p : c.parameters) names.push_back(p.name);
            auto hints = Suggest(name->AsString(), names);
            return ctx_.Error("no parameter named '" + name->AsString() + "'" + (hints.empty() ? "" : "; did you mean '" + hints[0] + "'?"));
        }
        bool isBool = c.parameters[static_cast<std::size_t>(cond.parameter)].type == AnimParameter::Type::Bool;
        const Value* is = v.Find("is");
        const Value* greater = v.Find("greater");
        const Value* less = v.Find("less");
        // The test has to suit the parameter's declared type. "is" on a float, "greater" on a
        // bool, or a misspelt test name all end in the last branch, whose message names the form
        // that type accepts.
        if (isBool && is && is->IsBool()) {
            cond.test = is->AsBool() ? AnimCondition::Test::IsTrue : AnimCondition::Test::IsFalse;
        } else if (!isBool && (greater || less) && (greater ? greater : less)->IsNumber()) {
            cond.test = greater ? AnimCondition::Test::Greater : AnimCondition::Test::Less;
            cond.threshold = static_cast<float>((greater ? greater : less)->AsDouble());
        } else {
            return ctx_.Error(isBool ? "a bool parameter is tested with \"is\": true or false"
                                     : "a float parameter is tested with \"greater\" or \"less\" and a number");
        }
        t.conditions.push_back(cond);
    }

    // Transitions are added in array order, and that order must be kept because it decides which
    // one wins when several could fire.
    void Transitions(const Value& v, AnimatorController& c) {
        FieldPointerGuard guard(ctx_, "transitions");
        if (!v.IsArray()) return ctx_.Error("expected an array of transitions");
        for (std::size_t i = 0; i < v.Size(); ++i) {
            FieldPointerGuard g(ctx_, std::to_string(i));
            const Value& d = v[i];
            if (!d.IsObject()) {
                ctx_.Error("expected a transition object");
                continue;
            }
            AnimTransition t;
            // Either result may be -2 here. Reading goes on regardless, so faults in the same
            // transition's conditions are reported too.
            t.from = StateRef(d.Find("from"), c, "from", true);
            t.to = StateRef(d.Find("to"), c, "to", false);
            for (const auto& [key, member] : d.Members()) {
                if (key == "exitTime") {
                    // The flag tells an exit time of 0 from none at all, as `exitTime` is 0 in
                    // both cases.
                    t.hasExitTime = Number(member, key, t.exitTime, false);
                } else if (key == "conditions") {
                    FieldPointerGuard gc(ctx_, key);
                    if (!member.IsArray()) ctx_.Error("expected an array of conditions");
                    else
                        for (std::size_t j = 0; j < member.Size(); ++j) {
                            FieldPointerGuard gj(ctx_, std::to_string(j));
                            Condition(member[j], c, t);
                        }
                } else if (key != "from" && key != "to" && key != "comment") {
                    Unknown(key, {"from", "to", "conditions", "exitTime"});
                }
            }
            if (!d.Has("exitTime") && !d.Has("conditions"))
                ctx_.Error("a transition needs conditions, an exit time or both; otherwise it would never let go");
            c.transitions.push_back(std::move(t));
        }
    }

private:
    FieldContext& ctx_;
};

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromValue(const Value& data, FieldContext& ctx) {
    // The context may already hold errors from whoever passed it in, so only growth beyond this
    // count is held against the controller.
    std::size_t before = ctx.errors.size();
    auto c = std::make_shared<AnimatorController>();
    Reader r(ctx);
    if (!data.IsObject()) {
        ctx.Error("a controller is an object with \"parameters\", \"states\" and \"transitions\"");
        return nullptr;
    }
    // Parameters and states first: transitions refer to both.
    if (const Value* p = data.Find("parameters")) r.Parameters(*p, *c);
    if (const Value* s = data.Find("states")) r.States(*s, *c);
    else ctx.Error("a controller needs \"states\"");
    for (const auto& [key, member] : data.Members()) {
        if (key == "transitions") {
            r.Transitions(member, *c);
        } else if (key == "defaultState") {
            FieldPointerGuard guard(ctx, key);
            // The states are already filled, so the name resolves wherever "defaultState" stands
            // in the object. When it is left out, index 0 stays: the first state read.
            c->defaultState = member.IsString() ? c->FindState(member.AsString()) : -1;
            if (c->defaultState < 0) ctx.Error("the default state must be one of the states");
        } else if (key != "parameters" && key != "states" && key != "comment") {
            r.Unknown(key, {"parameters", "states", "transitions", "defaultState"});
        }
    }
    if (ctx.errors.size() != before) return nullptr;
    return c;
}

// Registers two ways to build the same asset. The first takes a name, so "avatar" reads
// anim/avatar.json, and flattens the faults into text for `whyNot`; the second takes inline data
// and leaves the faults in the caller's context.
void RegisterControllerAssets(Resources& resources) {
    resources.RegisterKind(
        AnimatorController::kAssetKind,
        [](Resources& res, std::string_view name, std::string& whyNot) -> std::shared_ptr<Asset> {
            std::string path;
            Value root;
            if (!res.ReadJson("anim/" + std::string(name) + ".json", root, path, whyNot)) return nullptr;
            FieldContext ctx;
            auto c = AnimatorController::FromValue(root, ctx);
            // One line per fault, with the file and the place in it; an empty pointer is the root
            // and is shown as "/". The context is new for this load, so faults are listed exactly
            // when `c` is null.
            for (const auto& fault : ctx.errors)
                whyNot += (whyNot.empty() ? "" : "\n") + path + " at " + (fault.pointer.empty() ? "/" : fault.pointer) +
                          ": " + fault.message;
            return c;
        },
        [](const Value& data, FieldContext& ctx) -> std::shared_ptr<Asset> { return AnimatorController::FromValue(data, ctx); });
}

}  // namespace engine

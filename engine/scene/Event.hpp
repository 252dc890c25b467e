// An event that scene data binds to operations by name ("Component.Operation" on an entity), and that
// code may add run-time listeners to. Invoking runs the bound calls in order, then the run-time listeners.
// A bound call with its own argument passes that; one without passes the event's argument (a slider's
// new value, a toggle's state). RemoveAllListeners removes only run-time listeners.
//
// Scene form: [{"target": "@UI/Panel", "call": "UIMove.MenuMoveDown"}, {"target": "@.", "call": "X.Y", "arg": 3}]
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/reflect/Arg.hpp"
#include "engine/reflect/FieldTraits.hpp"

namespace engine {

struct BoundCall {
    EntityRef target;
    std::string component;
    std::string operation;
    bool hasArg = false;
    Arg arg;
};

class Event {
public:
    std::vector<BoundCall> bound;

    int AddListener(std::function<void(const Arg&)> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(const Arg& arg = Arg::None()) const;

private:
    struct Listener {
        int id;
        std::function<void(const Arg&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

template <>
struct FieldTraits<Event> {
    static std::string KindName() { return "event"; }
    static bool Read(const Value& v, Event& out, FieldContext& ctx);
    static Value Write(const Event& e);
};

}  // namespace engine

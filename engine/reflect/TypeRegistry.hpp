// The registry of component types: for each, its name, how to make one, the fields scene data may set
// (public ones and scene-set private ones), class-wide values shown in dumps, and the operations that
// scene data, UI events, animation events and the story may call by name with 0 or 1 argument.
//
// Types register through explicit functions (no static-initialisation tricks):
//
//   void Counter::Register(engine::TypeRegistry& r) {
//       r.Add<Counter>("Counter")
//           .Field("hp", &Counter::hp)
//           .Field("slider", &Counter::slider)
//           .Op("NoHp", &Counter::NoHp)
//           .Op("AddMaxHp", &Counter::AddMaxHp);
//   }
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/Arg.hpp"
#include "engine/reflect/FieldTraits.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

struct FieldInfo {
    std::string name;
    std::string kind;           // for authors: "float", "entity", "array of entity" ...
    bool sceneSettable = true;  // false: shown in dumps only (run-time state, class-wide values)
    bool classWide = false;
    std::function<bool(Component&, const Value&, FieldContext&)> read;
    std::function<Value(const Component&)> write;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const TypeInfo* base = nullptr;

    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    // True for this type and every type it was registered as inheriting from.
    bool IsA(std::string_view typeName) const;
    // All fields and ops, the base type's first.
    std::vector<const FieldInfo*> AllFields() const;
    std::vector<const OpInfo*> AllOps() const;
};

struct FieldOptions {
    bool sceneSettable = true;
};

template <class T>
class TypeBuilder {
public:
    TypeBuilder(class TypeRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*member, FieldOptions options = {}) {
        static_assert(std::is_base_of_v<C, T>, "field must belong to the type or one of its bases");
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<M>::KindName();
        f.sceneSettable = options.sceneSettable;
        f.read = [member](Component& c, const Value& v, FieldContext& ctx) {
            return FieldTraits<M>::Read(v, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) { return FieldTraits<M>::Write(static_cast<const T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide (static) value: never set by scene data, shown in dumps, and back at `start` whenever
    // a runtime is made (see TypeRegistry::OnEveryNewRuntime); `start` must be the value the variable is
    // defined with.
    template <class V>
    TypeBuilder& Static(std::string name, V* variable, V start = V{});

    // A value computed by a getter, shown in dumps only.
    template <class Getter>
    TypeBuilder& Property(std::string name, Getter getter) {
        using V = std::decay_t<decltype(getter(std::declval<const T&>()))>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<V>::KindName();
        f.sceneSettable = false;
        f.read = [](Component&, const Value&, FieldContext& ctx) {
            ctx.Error("this value is computed and cannot be set from scene data");
            return false;
        };
        f.write = [getter](const Component& c) { return FieldTraits<V>::Write(getter(static_cast<const T&>(c))); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C, class R>
    TypeBuilder& Op(std::string name, R (C::*method)()) {
        return AddOp(std::move(name), ArgKind::None, [method](Component& c, const Arg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class C, class R>
    TypeBuilder& Op(std::string name, R (C::*method)() const) {
        return AddOp(std::move(name), ArgKind::None, [method](Component& c, const Arg&) { (static_cast<T&>(c).*method)(); });
    }
    template <class C, class R, class A>
    TypeBuilder& Op(std::string name, R (C::*method)(A)) {
        using P = std::decay_t<A>;
        return AddOp(std::move(name), KindOf<P>(),
                     [method](Component& c, const Arg& a) { (static_cast<T&>(c).*method)(Unpack<P>(a)); });
    }
    // An operation given as a callable taking (T&) or (T&, argument).
    template <class P, class F>
    TypeBuilder& OpFn(std::string name, F fn) {
        if constexpr (std::is_void_v<P>) {
            return AddOp(std::move(name), ArgKind::None, [fn](Component& c, const Arg&) { fn(static_cast<T&>(c)); });
        } else {
            return AddOp(std::move(name), KindOf<P>(),
                         [fn](Component& c, const Arg& a) { fn(static_cast<T&>(c), Unpack<P>(a)); });
        }
    }

    // Inherit the fields and operations of an already registered base type.
    TypeBuilder& Base(std::string_view baseName);

private:
    template <class P>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
        else if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) return ArgKind::String;
        else if constexpr (std::is_same_v<P, EntityRef>) return ArgKind::Entity;
        else static_assert(sizeof(P) == 0, "operations take bool, int, float, string or entity");
    }
    template <class P>
    static P Unpack(const Arg& a) {
        if constexpr (std::is_same_v<P, bool>) return a.b;
        else if constexpr (std::is_same_v<P, int>) return a.i;
        else if constexpr (std::is_same_v<P, float>) return a.f;
        else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) return P(a.s);
        else return a.e;
    }
    TypeBuilder& AddOp(std::string name, ArgKind kind, std::function<void(Component&, const Arg&)> call) {
        info_.ops.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }

    class TypeRegistry& registry_;
    TypeInfo& info_;
};

class TypeRegistry {
public:
    template <class T>
    TypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        TypeInfo& info = AddType(std::move(name));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info.factory = [] { return std::unique_ptr<Component>(new T()); };
        }
        return TypeBuilder<T>(*this, info);
    }

    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;  // sorted by name
    // Makes a component of a registered type; null for an unknown or abstract type.
    std::unique_ptr<Component> Create(std::string_view name) const;

    // Calls an operation of `component` by name. On failure returns false and says why.
    bool Invoke(Component& component, std::string_view operation, const Arg& arg, std::string* whyNot = nullptr) const;
    // Calls the operation on every component of the entity that has it; returns how many were called.
    int SendToEntity(Entity& entity, std::string_view operation, const Arg& arg) const;

    // Names that are close to `name`, for "did you mean" hints.
    std::vector<std::string> SimilarTypeNames(std::string_view name) const;

    // Class-wide values (static members that several components of a type share, as the design asks)
    // live as long as the process, while the game they belong to lives as long as its runtime. A type
    // that has some says here how they start; MakeRuntime calls every such reset, in the order they were
    // registered, before it makes the runtime, so that each runtime (each test) starts as a new game does.
    void OnEveryNewRuntime(std::function<void()> reset) { newRuntimeResets_.push_back(std::move(reset)); }
    void ResetClassWideValues() const {
        for (const auto& reset : newRuntimeResets_) reset();
    }

    // Tables that a layer keeps beside the component types and fills from the same registration
    // functions (the story's command types): one per type X, made on first use, as long-lived as the
    // registry.
    template <class X>
    X& Extension() {
        auto& slot = extensions_[std::type_index(typeid(X))];
        if (!slot) slot = std::make_shared<X>();
        return *static_cast<X*>(slot.get());
    }
    template <class X>
    const X* FindExtension() const {
        auto it = extensions_.find(std::type_index(typeid(X)));
        return it == extensions_.end() ? nullptr : static_cast<const X*>(it->second.get());
    }

private:
    TypeInfo& AddType(std::string name);

    std::deque<TypeInfo> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, std::shared_ptr<void>> extensions_;
    std::vector<std::function<void()>> newRuntimeResets_;
};

// Fills a registry with the types a program loads scenes with: the engine's, and the game's or a test's.
// The game is named only where a program starts, which hands its registration on in this form.
using TypeRegistration = std::function<void(TypeRegistry&)>;

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::Static(std::string name, V* variable, V start) {
    registry_.OnEveryNewRuntime([variable, start] { *variable = start; });
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldTraits<V>::KindName();
    f.sceneSettable = false;
    f.classWide = true;
    f.read = [](Component&, const Value&, FieldContext& ctx) {
        ctx.Error("class-wide values cannot be set from scene data");
        return false;
    };
    f.write = [variable](const Component&) { return FieldTraits<V>::Write(*variable); };
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Base(std::string_view baseName) {
    info_.base = registry_.Find(baseName);
    return *this;
}

// Edit distance for suggestions in error messages.
std::size_t EditDistance(std::string_view a, std::string_view b);
// The candidates within a small distance of `name`, closest first.
std::vector<std::string> Suggest(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace engine

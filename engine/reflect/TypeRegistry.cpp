/*
 * Looks up component types by name and uses their descriptions to make components and call their
 * operations. A type's own fields and ops are kept apart from its base's, and lookups walk the
 * base chain when asked. Create stamps each component with its TypeInfo; Invoke starts from that
 * stamp, so a component without one has no callable operations. SendToEntity goes through Invoke
 * for each matching component, and the edit-distance helpers at the end supply name suggestions.
 */
#include "engine/reflect/TypeRegistry.hpp"

#include <algorithm>

#include "engine/scene/Entity.hpp"

namespace engine {

// Walks from the derived type towards its bases, so a derived field hides a base field of the same
// name. The pointer refers into the type's own vector, which adding another field may reallocate.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->AllFields();
    for (const auto& f : fields) {
        auto same = std::find_if(out.begin(), out.end(), [&](const FieldInfo* o) { return o->name == f.name; });
        // A redefined field takes over the base field's place: base hp, speed with derived speed,
        // slider gives hp, derived speed, slider.
        if (same != out.end()) *same = &f;
        else out.push_back(&f);
    }
    return out;
}

std::vector<const OpInfo*> TypeInfo::AllOps() const {
    std::vector<const OpInfo*> out;
    if (base) out = base->AllOps();
    for (const auto& o : ops) {
        auto same = std::find_if(out.begin(), out.end(), [&](const OpInfo* x) { return x->name == o.name; });
        if (same != out.end()) *same = &o;
        else out.push_back(&o);
    }
    return out;
}

TypeInfo& TypeRegistry::AddType(std::string name) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering twice replaces the description; keeps tests that register per fixture simple.
        *it->second = TypeInfo{};
        it->second->name = std::move(name);
        return *it->second;
    }
    // A deque keeps references to its elements valid when it grows at the end; byName_ and the
    // base links rely on that.
    types_.emplace_back();
    TypeInfo& info = types_.back();
    info.name = name;
    byName_.emplace(std::move(name), &info);
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info);
    return out;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    // The factory is empty for types that are abstract or not default-constructible.
    if (info == nullptr || !info->factory) return nullptr;
    auto c = info->factory();
    c->typeInfo_ = info;
    return c;
}

bool TypeRegistry::Invoke(Component& component, std::string_view operation, const Arg& arg, std::string* whyNot) const {
    const TypeInfo* info = component.typeInfo();
    const OpInfo* op = info ? info->FindOp(operation) : nullptr;
    if (op == nullptr) {
        if (whyNot) *whyNot = std::string(info ? info->name : "component") + " has no operation '" + std::string(operation) + "'";
        return false;
    }
    // The operation receives the converted argument, so its kind matches what the registered
    // callable unpacks.
    Arg converted;
    std::string range;
    if (!arg.ConvertTo(op->arg, converted, &range)) {
        if (whyNot) {
            *whyNot = "operation '" + std::string(operation) + "' takes " + ArgKindName(op->arg);
            *whyNot += range.empty() ? std::string(", not ") + ArgKindName(arg.kind) : "; " + range;
        }
        return false;
    }
    op->call(component, converted);
    return true;
}

int TypeRegistry::SendToEntity(Entity& entity, std::string_view operation, const Arg& arg) const {
    // Collect first: an operation may add components or destroy the entity.
    std::vector<Component*> targets;
    for (const auto& c : entity.components())
        if (c->typeInfo() && c->typeInfo()->FindOp(operation)) targets.push_back(c.get());
    int called = 0;
    for (Component* c : targets)
        if (Invoke(*c, operation, arg)) ++called;
    return called;
}

std::vector<std::string> TypeRegistry::SimilarTypeNames(std::string_view name) const {
    std::vector<std::string> names;
    for (const auto& [n, info] : byName_) names.push_back(n);
    return Suggest(name, names);
}

// Keeps just two rows of the table. For "hp" and "mp" the rows run 0 1 2, then 1 1 2, then 2 2 1,
// giving 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
        }
        std::swap(prev, cur);
    }
    // The swap left the last finished row in prev; for an empty a it is still the initial row,
    // giving b's length.
    return prev[b.size()];
}

std::vector<std::string> Suggest(std::string_view name, const std::vector<std::string>& candidates) {
    std::vector<std::pair<std::size_t, std::string>> scored;
    // Half the name's length, but at least 2: 3 letters allow 2 edits, 10 allow 5.
    std::size_t limit = std::max<std::size_t>(2, name.size() / 2);
    for (const auto& c : candidates) {
        std::size_t d = EditDistance(name, c);
        if (d <= limit && c != name) scored.emplace_back(d, c);
    }
    // Pairs sort by distance, then alphabetically, so ties come out in a fixed order.
    std::sort(scored.begin(), scored.end());
    std::vector<std::string> out;
    for (std::size_t i = 0; i < scored.size() && i < 3; ++i) out.push_back(scored[i].second);
    return out;
}

}  // namespace engine

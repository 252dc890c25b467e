// Handles to entities and components. A handle remembers the entity's slot and generation, so that once
// the entity is destroyed (at the end of the frame in which Destroy was asked) every handle to it, or to
// one of its components, reads as empty instead of dangling.
#pragma once

#include <cstdint>

namespace engine {

class Entity;
class Scene;
class Transform;

struct EntityId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live entity
    constexpr bool operator==(const EntityId&) const = default;
};

class EntityRef {
public:
    EntityRef() = default;
    EntityRef(std::nullptr_t) {}
    EntityRef(const Entity* entity);  // NOLINT: an entity converts to its handle
    Entity* get() const;
    Entity* operator->() const { return get(); }
    Entity& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Two handles are equal when they name the same slot and generation (empty handles are all equal).
    bool operator==(const EntityRef& other) const { return scene_ == other.scene_ && id_ == other.id_; }
    EntityId id() const { return id_; }
    bool IsNull() const { return scene_ == nullptr; }

private:
    Scene* scene_ = nullptr;
    EntityId id_;
};

// A handle to a component (or to an entity's transform) that empties with its entity.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr);  // NOLINT
    T* get() const { return entity_.get() != nullptr ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    const EntityRef& entity() const { return entity_; }

private:
    EntityRef entity_;
    T* ptr_ = nullptr;
};

}  // namespace engine

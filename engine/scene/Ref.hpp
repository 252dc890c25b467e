// Handles to entities and components. A handle remembers the entity's slot and generation, so that once
// the entity is destroyed (at the end of the frame in which Destroy was asked) every handle to it, or to
// one of its components, reads as empty instead of dangling.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Entity;
class Scene;
class Transform;

struct EntityId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live entity
    constexpr bool operator==(const EntityId&) const = default;
};

// One place in a scene's table of entities, as handles read it: the scene owns the entity and counts the
// slot's generation up when the entity goes, so a handle holding the old generation reads as empty.
struct EntitySlot {
    Entity* entity = nullptr;
    std::uint32_t generation = 1;
};

class EntityRef {
public:
    EntityRef() = default;
    EntityRef(std::nullptr_t) {}
    EntityRef(const Entity* entity);  // NOLINT: an entity converts to its handle
    // Inline: handles are resolved all over every frame, and a call costs more than the look-up.
    Entity* get() const {
        if (slots_ == nullptr || id_.index >= slots_->size()) return nullptr;
        const EntitySlot& slot = (*slots_)[id_.index];
        return slot.generation == id_.generation ? slot.entity : nullptr;
    }
    Entity* operator->() const { return get(); }
    Entity& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Two handles are equal when they name the same slot and generation (empty handles are all equal).
    bool operator==(const EntityRef& other) const { return slots_ == other.slots_ && id_ == other.id_; }
    EntityId id() const { return id_; }
    bool IsNull() const { return slots_ == nullptr; }

private:
    const std::vector<EntitySlot>* slots_ = nullptr;  // the scene's table, which lives as long as the scene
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

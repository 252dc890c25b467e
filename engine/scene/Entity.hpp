// Entities and their transforms. An entity has a name, a tag, its own active flag and an effective one
// (its own flag and those of all its parents), a parent, children in sibling order and components.
//
// Activity rules (the game depends on them):
// - SetActive acts at once: every component whose effective activity changes receives OnEnable or
//   OnDisable inside the call (a component that was never woken receives Awake first, then OnEnable).
// - Deactivating an entity stops the timed routines of the components under it.
// - Destroy is deferred to the end of the frame; handles then read as empty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class Component;
class Entity;
class Runtime;

class Transform {
public:
    explicit Transform(Entity& owner) : owner_(&owner) {}

    Entity& entity() const { return *owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        InvalidateWorld();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        InvalidateWorld();
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        InvalidateWorld();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        InvalidateWorld();
    }

    // World-space values; the setters respect the parent so that the world value comes out as given.
    // They are kept once worked out (the same arithmetic, so the same values) until this transform or
    // one above it changes or moves to another parent.
    Vector3 position() const {
        if (!worldValid_) RefreshWorld();
        return worldPosition_;
    }
    void SetPosition(Vector3 world);
    Quaternion rotation() const {
        if (!worldValid_) RefreshWorld();
        return worldRotation_;
    }
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const {
        if (!worldValid_) RefreshWorld();
        return worldScale_;
    }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    // Moves whenever the world values may have changed, so that what is worked out from them can be kept.
    std::uint64_t worldStamp() const {
        if (!worldValid_) RefreshWorld();
        return worldStamp_;
    }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Matrix4x4 localToWorldMatrix() const;
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());

private:
    friend class Entity;
    friend class Scene;

    // A transform whose world values are stale has only stale ones below it, so a change stops early.
    void InvalidateWorld() {
        if (worldValid_) InvalidateWorldTree();
    }
    void InvalidateWorldTree();
    void RefreshWorld() const;

    Entity* owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable std::uint64_t worldStamp_ = 0;
    mutable bool worldValid_ = false;
};

class Entity {
public:
    Entity(Scene& scene, EntityId id, std::string name);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Entity* GetChild(int index) const;
    int siblingIndex() const;
    Entity* root();
    // Moves this entity under `parent` (nullptr: a root), by default keeping its world placement.
    void SetParent(Entity* parent, bool worldPositionStays = true);
    // A child path relative to this entity ("Information/Text"), inactive entities included.
    Entity* Find(std::string_view relativePath) const;
    // The path from the scene root ("UI/Menu/closebutton").
    std::string Path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Component lookup follows C++ types, so interfaces (a tappable thing, a movable thing) work too;
    // each concrete class remembers what it is (ComponentKind.hpp), so a look-up casts nothing.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;  // this entity first, then its parents
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;  // this entity first, depth-first
    template <class T>
    std::vector<T*> GetComponents() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponentByTypeName(std::string_view typeName) const;
    // Adds a component at run time; it wakes at once when the entity is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    Component& AddComponent(std::unique_ptr<Component> component);

    Scene& scene() const { return *scene_; }
    Runtime& runtime() const;
    EntityId id() const { return id_; }
    EntityRef ref() const { return EntityRef(this); }
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Scene;

    Scene* scene_;
    EntityId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the scene wires the entity in
    bool destroyPending_ = false;
    bool wired_ = false;  // false while a loader is still building it: no callbacks yet
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace engine

#include "engine/scene/Component.hpp"
#include "engine/scene/ComponentKind.hpp"

namespace engine {

// Asked all over every frame: inline, where both classes are complete.
inline Transform& Component::transform() const { return entity_->transform(); }
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !dead_ && entity_->activeInHierarchy();
}

template <class T>
T* Entity::GetComponent() const {
    for (const auto& c : components_)
        if (T* t = ComponentAs<T>(*c)) return t;
    return nullptr;
}

template <class T>
T* Entity::GetComponentInParent() const {
    for (const Entity* e = this; e != nullptr; e = e->parent_)
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Entity* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = ComponentAs<T>(*c)) out.push_back(t);
    return out;
}

template <class T, class... Args>
T& Entity::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponent(std::move(component));
    return ref;
}

template <class T>
Ref<T>::Ref(T* ptr) : ptr_(ptr) {
    if (ptr == nullptr) return;
    if constexpr (std::is_same_v<T, Transform>) {
        entity_ = EntityRef(&ptr->entity());
    } else {
        entity_ = EntityRef(&ptr->entity());
    }
}

}  // namespace engine

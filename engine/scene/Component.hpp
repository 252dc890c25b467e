// The base of every component. The runtime calls the hooks below; the contract of when each runs:
//
//   Awake        once, when the component first becomes effectively active (for a loaded scene: after every
//                entity of the scene exists and before any Start; for a spawned copy: inside the spawn call).
//   OnEnable     right after Awake, and whenever the component becomes effectively active again.
//   OnDisable    whenever it stops being effectively active, and before OnDestroy.
//   Start        once, in the start step of the first frame that begins with it active (never in the frame
//                in which it was woken, unless it was woken by a scene load before the first frame).
//   FixedUpdate  every fixed step (0.02 s) while active; Update and LateUpdate every frame while active,
//                both only after Start.
//   OnApp*       at the start of the frame after the platform raised the event, to every woken active one.
//   OnTrigger*   after the fixed step's physics, for both entities of a trigger contact.
//   OnDestroy    at the end of the frame in which its entity was destroyed (only if it was ever woken).
//
// Inside any hook it is safe to activate, deactivate, spawn and destroy entities.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Collider;
class ComponentKind;
class Entity;
class Runtime;
class Transform;
struct TypeInfo;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Entity& entity() const { return *entity_; }
    inline Transform& transform() const;  // inline, below Entity (Entity.hpp)
    Runtime& runtime() const;

    // A disabled component keeps its entity's activity but receives no frame hooks.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    inline bool isActiveAndEnabled() const;

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    // The registered type, set by the factory that created it (null for types created by hand).
    const TypeInfo* typeInfo() const { return typeInfo_; }
    // What the component's concrete class is known to be, for look-ups by type (ComponentKind.hpp).
    inline const ComponentKind& kind() const;  // inline, in ComponentKind.hpp

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base versions note that they were not overridden, so the scene stops calling them.
    virtual void FixedUpdate() { skipFixed_ = true; }
    virtual void Update() { skipUpdate_ = true; }
    virtual void LateUpdate() { skipLate_ = true; }
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnAppQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

private:
    friend class Scene;
    friend class Entity;
    friend class TypeRegistry;

    Entity* entity_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    mutable const ComponentKind* kind_ = nullptr;  // found at the first look-up, when the object is whole
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet: woken, enabled and active
    bool started_ = false;
    bool dead_ = false;
    bool skipFixed_ = false;
    bool skipUpdate_ = false;
    bool skipLate_ = false;
    std::size_t listIndex_ = 0;  // place in the scene's update order
    std::uint64_t order_ = 0;    // when it joined the scene: the hook lists' sort key (see Scene)
    bool inStartList_ = false;
};

}  // namespace engine

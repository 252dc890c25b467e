// The entities of the running game: those of the loaded scene and those that survive scene changes.
// It owns every entity and component and runs their lifecycle; the runtime calls its frame steps.
//
// Building: loaders and spawns create entities "unwired" (no callbacks), set their fields, then Wire the
// new roots: every component that is then effectively active receives Awake and OnEnable, in scene order
// (depth-first, components in order), before the call returns. Entities created by hand with
// CreateEntity are wired at once, and components added to them later wake as they are added.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/App.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Template.hpp"

namespace engine {

class Runtime;

class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Runtime& runtime() const { return *runtime_; }

    // A new entity under `parent` (a root when null), wired unless `wired` is false.
    Entity& CreateEntity(std::string name, Entity* parent = nullptr, bool wired = true);
    // Wakes a tree built unwired (see above).
    void Wire(const std::vector<Entity*>& roots);
    // Throws away a tree that was never wired, at once and without callbacks (a loader's failed build).
    void DiscardUnwired(Entity& root);

    const std::vector<Entity*>& roots() const { return roots_; }
    // By name among active entities, or by path from a root when the text has a '/' ("UI/Menu").
    Entity* Find(std::string_view nameOrPath) const;
    // By path from a root, inactive entities included.
    Entity* FindPath(std::string_view path) const;
    Entity* FindWithTag(std::string_view tag) const;
    std::vector<Entity*> FindAllWithTag(std::string_view tag) const;
    // Every entity, depth-first in sibling order.
    std::vector<Entity*> AllEntities() const;
    std::size_t entityCount() const { return liveCount_; }
    // Changes whenever anything a scene-wide search looks at may have changed: the tree (entities made,
    // freed or moved), names, tags, activity, pending destroys, components added or removed and their
    // enabled flags. A search may keep its answer while the value stays the same. No two states of any
    // scenes in the process share a value, so a kept answer never outlives its scene.
    std::uint64_t structureVersion() const { return version_; }
    void NoteStructureChanged();

    // Destroys the entity and its children at the end of the frame.
    void Destroy(Entity& entity);
    // The entity's root (and all under it) survives scene loads.
    void MarkSurvivesSceneLoad(Entity& entity);
    bool SurvivesSceneLoad(const Entity& entity) const;
    // Destroys at once, with callbacks, every root that does not survive and is not in `keep` (the start
    // of a scene change).
    void DestroyAllExceptSurvivors(const std::vector<Entity*>& keep = {});
    std::vector<Entity*> SurvivingRoots() const;

    // Spawns a copy of a template, woken inside the call. Null (and a log line) when the template fails.
    Entity* Spawn(const TemplateRef& templ, Entity* parent = nullptr);

    // Frame steps, called by the runtime in this order.
    void DeliverAppEvent(const AppEvent& event);
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    // Called by Entity and Component.
    void OnActiveChanged(Entity& entity);
    void OnComponentAdded(Component& component);
    void OnComponentEnabledChanged(Component& component);

    // The templates of the loaded scene, by name.
    std::map<std::string, TemplateRef, std::less<>>& templates() { return templates_; }

private:
    friend class EntityRef;
    friend class Entity;

    void CollectSubtree(Entity& root, std::vector<Entity*>& out) const;
    void WakeComponent(Component& c);
    void DisableComponent(Component& c);
    void RemoveFromParent(Entity& e);
    void DestroyNow(Entity& root);
    void FreeEntity(Entity& e);
    void Unlist(Component& c);
    void CompactComponents();
    void CompactHookLists();

    Runtime* runtime_;
    std::vector<EntitySlot> slots_;  // read by handles (Ref.hpp)
    std::vector<std::unique_ptr<Entity>> owned_;  // the entities, by slot
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entity*> roots_;
    std::vector<Component*> components_;  // scene order; destroyed ones become null until compacted
    // The frame steps walk short lists instead of every component, each in scene order (the order in
    // which components joined): for Start those that have been enabled and not yet started; for
    // FixedUpdate, Update and LateUpdate those that have started and are not yet seen to lack an
    // override. A component joins the start list when it is enabled and the others just before its
    // Start; lists leave out the ones no longer due at the end of a frame (never while a step walks
    // them); destroyed ones become null at once, as in components_. Only the start step adds to the
    // update lists, so they never grow while they are walked.
    enum HookList { kStartList, kFixedList, kUpdateList, kLateList, kHookListCount };
    struct HookEntry {
        std::uint64_t order;
        Component* component;
    };
    void JoinHookList(HookList list, Component& c);
    template <class Hook>
    void WalkHookList(HookList list, bool Component::*skipFlag, Hook hook);
    std::vector<HookEntry> hookLists_[kHookListCount];
    std::uint64_t nextOrder_ = 0;
    bool hookListsDirty_ = false;
    std::vector<Component*> dueStarts_;  // RunStarts' working list, kept to spare an allocation a frame
    int walkingHooks_ = 0;  // frame steps now walking a list (a nested scene load must not compact them)
    std::vector<EntityRef> pendingDestroy_;
    std::vector<EntityRef> survivors_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
    std::size_t liveCount_ = 0;
    std::uint64_t version_ = 0;
    bool componentsDirty_ = false;
};

}  // namespace engine

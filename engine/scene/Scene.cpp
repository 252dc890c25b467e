/*
 * Runs the tree of entities and the life of their components, from creation through waking,
 * starting and updating to destruction. Entities sit in numbered slots whose generation changes on
 * freeing, so an old handle can be told from a new occupant. Callbacks may add, disable or destroy
 * almost anything, so the walks here first gather handles or a fixed count, then test state again
 * before a call. World transforms are cached and recomputed from the parent after being
 * invalidated. Destroying is normally queued, and FlushDestroyed carries it out and then compacts
 * the component lists.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/SlotList.hpp"

#include <algorithm>
#include <atomic>

#include "engine/scene/Runtime.hpp"

namespace engine {

// ---------------------------------------------------------------- handles

EntityRef::EntityRef(const Entity* entity) {
    if (entity == nullptr) return;
    // The handle keeps the address of the scene's slot table, not of the entity, so growth of the
    // table does not disturb it.
    slots_ = &entity->scene().slots_;
    id_ = entity->id();
}

// ---------------------------------------------------------------- transform

Transform* Transform::parent() const {
    // Transforms have no links of their own; the hierarchy is the entities' and is read through
    // the owner.
    Entity* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

// Rebuilds the cached world values from the local ones. A stale parent is refreshed first, so the
// recursion climbs until it meets a valid ancestor or a root.
void Transform::RefreshWorld() const {
    const Transform* p = parent();
    if (p == nullptr) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    } else {
        if (!p->worldValid_) p->RefreshWorld();
        // Scale is applied first, then rotation, then translation. With an unrotated parent at x =
        // 10 and scale 2, a local x of 1 gives 10 + 2 * 1 = 12.
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * engine::Scale(p->worldScale_, localPosition_);
        worldRotation_ = p->worldRotation_ * localRotation_;
        worldScale_ = engine::Scale(p->worldScale_, localScale_);
    }
    ++worldStamp_;
    worldValid_ = true;
}

// Descendants must be invalidated too, because RefreshWorld trusts a parent whose flag is still
// set and would build on old values.
void Transform::InvalidateWorldTree() {
    worldValid_ = false;
    for (Entity* child : owner_->children()) child->transform().InvalidateWorld();
}

// Only local values are stored, so the world position is first brought into the parent's space.
// Under an unrotated parent at x = 10 with scale 2, world x = 12 is stored as 1.
void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    InvalidateWorld();
}

void Transform::SetRotation(Quaternion world) {
    const Transform* p = parent();
    // The conjugate undoes the parent's rotation because rotations are unit quaternions;
    // normalizing keeps rounding errors from building up over repeated calls.
    localRotation_ = (p ? p->rotation().Conjugate() * world : world).Normalized();
    InvalidateWorld();
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * engine::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: translation, then rotation, then scale.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 v = rotation().Conjugate() * (world - position());
    // An axis scaled to zero has no inverse, so it yields 0 instead of an infinity or NaN that
    // would spread into stored positions.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const { return Matrix4x4::TRS(position(), rotation(), lossyScale()); }

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // The limit is on the squared length, so points closer than about 1e-6 give no usable
    // direction and the rotation stays as it was.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

// ---------------------------------------------------------------- entity

Entity::Entity(Scene& scene, EntityId id, std::string name)
    : scene_(&scene), id_(id), name_(std::move(name)), transform_(*this) {}

Entity::~Entity() = default;

Runtime& Entity::runtime() const { return scene_->runtime(); }

void Entity::SetName(std::string name) {
    name_ = std::move(name);
    scene_->NoteStructureChanged();
}

void Entity::SetTag(std::string tag) {
    tag_ = std::move(tag);
    scene_->NoteStructureChanged();
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->NoteStructureChanged();
    // An unwired entity only stores the flag; Wire later works out its effective activity and
    // makes the callbacks.
    if (wired_) scene_->OnActiveChanged(*this);
}

Entity* Entity::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Entity::siblingIndex() const {
    // Roots count as siblings of one another. The result is -1 when the entity is in neither list.
    const auto& list = parent_ ? parent_->children_ : scene_->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

Entity* Entity::root() {
    Entity* e = this;
    while (e->parent_) e = e->parent_;
    return e;
}

// Moves the entity to the end of the new parent's children, or of the roots when null. With
// worldPositionStays the local values are recomputed to keep the world pose; otherwise they are
// kept and the world pose changes.
void Entity::SetParent(Entity* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting an entity to itself is refused as
    // well.
    for (Entity* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose has to be read before detaching, since it depends on the old parent.
    Vector3 pos = transform_.position();
    Quaternion rot = transform_.rotation();
    Vector3 scale = transform_.lossyScale();
    // This edits the list of the current parent and clears parent_, so it must come before the new
    // parent is stored.
    scene_->RemoveFromParent(*this);
    scene_->NoteStructureChanged();
    parent_ = parent;
    transform_.InvalidateWorld();
    if (parent) parent->children_.push_back(this);
    else scene_->roots_.push_back(this);
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // The local scale is the old world scale divided by the new parent's: 4 under a parent of
        // 2 becomes 2. A zero parent axis gives 0.
        Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3::One();
        auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        transform_.SetLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
    }
    // The new parent may differ in activity from the old one, which can wake or disable this whole
    // subtree.
    if (wired_) scene_->OnActiveChanged(*this);
}

// Follows the path downwards from this entity, inactive children included. An empty path gives the
// entity itself. The first child with a matching name is taken at each level with no turning back,
// so for "A/B" a second child named A is not searched.
Entity* Entity::Find(std::string_view path) const {
    const Entity* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Entity* next = nullptr;
        for (Entity* child : cur->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        cur = next;
    }
    return const_cast<Entity*>(cur);
}

std::string Entity::Path() const {
    std::string p = name_;
    for (const Entity* e = parent_; e; e = e->parent_) p = e->name_ + "/" + p;
    return p;
}

// Returns the first match in the order of adding; components without type information are passed
// over.
Component* Entity::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeInfo() && c->typeInfo()->IsA(typeName)) return c.get();
    return nullptr;
}

Component& Entity::AddComponent(std::unique_ptr<Component> component) {
    // The owner must be set before OnComponentAdded, which reads it to decide whether to wake the
    // component.
    component->entity_ = this;
    // The reference stays good after the move, because the vector holds pointers and the component
    // itself does not move.
    Component& ref = *component;
    components_.push_back(std::move(component));
    // On a wired, active entity this runs Awake and, if the component is enabled, OnEnable before
    // AddComponent returns.
    scene_->OnComponentAdded(ref);
    return ref;
}

// ---------------------------------------------------------------- component

Runtime& Component::runtime() const { return entity_->runtime(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (entity_ != nullptr) entity_->scene().NoteStructureChanged();
    // Scene loaders set the flag before the component is added to its entity; it then wakes as it is.
    if (entity_ != nullptr) entity_->scene().OnComponentEnabledChanged(*this);
}

// ---------------------------------------------------------------- scene

Scene::Scene(Runtime& runtime) : runtime_(&runtime) { NoteStructureChanged(); }

// One counter serves the whole process. If one scene draws 5 and another 6, the first draws 7
// next, so equal values cannot come from two scenes. It is atomic so this also holds across
// threads.
void Scene::NoteStructureChanged() {
    static std::atomic<std::uint64_t> lastVersion{0};
    version_ = ++lastVersion;
}

Scene::~Scene() {
    // The app is ending: every component hears OnDisable and OnDestroy, as at a scene change, so that
    // class-wide references (a single live instance) are let go.
    survivors_.clear();
    // DestroyNow removes entries from roots_, so the loop runs over a copy, held as handles in
    // case a callback frees another root.
    std::vector<EntityRef> doomed(roots_.begin(), roots_.end());
    for (auto& ref : doomed)
        if (Entity* e = ref.get()) DestroyNow(*e);
    // Entities still left, such as ones created by the callbacks above, are freed here without
    // callbacks.
    for (auto& owned : owned_) owned.reset();
}

// Links the new entity directly into its parent's list. No callbacks are needed even when wired,
// because it has no components yet; only its effective activity is worked out.
Entity& Scene::CreateEntity(std::string name, Entity* parent, bool wired) {
    std::uint32_t index = TakeSlot(slots_, freeSlots_);
    // owned_ is kept at least as long as slots_, so one index serves both.
    if (owned_.size() < slots_.size()) owned_.resize(slots_.size());
    EntitySlot& slot = slots_[index];
    // The id carries the slot's present generation, which FreeEntity changes, so ids of earlier
    // occupants no longer match.
    owned_[index] = std::make_unique<Entity>(*this, EntityId{index, slot.generation}, std::move(name));
    slot.entity = owned_[index].get();
    Entity& e = *slot.entity;
    ++liveCount_;
    NoteStructureChanged();
    e.parent_ = parent;
    if (parent) parent->children_.push_back(&e);
    else roots_.push_back(&e);
    if (wired) {
        e.wired_ = true;
        e.activeInHierarchy_ = e.activeSelf_ && (!parent || parent->activeInHierarchy_);
    }
    return e;
}

// Lists parents before their children. Wire and OnActiveChanged depend on this, since they derive
// a child's activity from its parent's finished value.
void Scene::CollectSubtree(Entity& root, std::vector<Entity*>& out) const {
    out.push_back(&root);
    for (Entity* child : root.children_) CollectSubtree(*child, out);
}

void Scene::Wire(const std::vector<Entity*>& roots) {
    NoteStructureChanged();
    std::vector<Entity*> all;
    for (Entity* r : roots) CollectSubtree(*r, all);
    // The whole tree is flagged before the first callback, so an Awake already finds the other new
    // entities wired and with correct activity.
    for (Entity* e : all) {
        e->wired_ = true;
        e->activeInHierarchy_ = e->activeSelf_ && (!e->parent_ || e->parent_->activeInHierarchy_);
    }
    // A callback can free entities at once, for instance through a nested scene change, so handles
    // are kept and looked up again before use.
    std::vector<EntityRef> refs(all.begin(), all.end());
    for (const EntityRef& ref : refs) {
        Entity* e = ref.get();
        if (!e) continue;
        // The size is read afresh because Awake may add components. Those wake as they are added,
        // and the flags in WakeComponent make the second visit harmless.
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            // A callback has deactivated the entity; the remaining components wake when it is
            // activated again.
            if (!e->activeInHierarchy_) break;
            WakeComponent(*e->components_[i]);
        }
    }
}

// Gives Awake once, even to a disabled component, then OnEnable if the component is effectively
// active. Repeated calls are harmless because the flags record what has been delivered.
void Scene::WakeComponent(Component& c) {
    if (c.dead_) return;
    if (!c.awoken_) {
        // Set before the call, so that a nested wake from inside Awake does not run it twice.
        c.awoken_ = true;
        c.Awake();
    }
    // Tested after Awake, which may itself have disabled the component or deactivated its entity.
    if (c.enabled_ && !c.enableCalled_ && !c.dead_ && c.entity_->activeInHierarchy_) {
        c.enableCalled_ = true;
        // A component that was disabled and enabled again before its Start may still be listed;
        // the flag prevents a second entry.
        if (!c.started_ && !c.inStartList_) {
            c.inStartList_ = true;
            JoinHookList(kStartList, c);
        }
        c.OnEnable();
    }
}

// Pairs one OnDisable with one OnEnable. The flag is cleared first, which stops nested repeats and
// makes WalkHookList pass the component over.
void Scene::DisableComponent(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

// Recomputes effective activity over the subtree, then makes callbacks only where it changed. If P
// is activated and its child C has activeSelf_ false, C stays inactive and neither it nor anything
// below it is called.
void Scene::OnActiveChanged(Entity& entity) {
    NoteStructureChanged();
    std::vector<Entity*> subtree;
    CollectSubtree(entity, subtree);
    std::vector<Entity*> changed;
    for (Entity* e : subtree) {
        bool now = e->activeSelf_ && (!e->parent_ || e->parent_->activeInHierarchy_);
        if (now != e->activeInHierarchy_) {
            e->activeInHierarchy_ = now;
            changed.push_back(e);
        }
    }
    std::vector<EntityRef> refs(changed.begin(), changed.end());
    for (const EntityRef& ref : refs) {
        Entity* e = ref.get();
        if (!e) continue;
        // The present state is read again, because an earlier callback may have switched this
        // entity back.
        if (e->activeInHierarchy_) {
            for (std::size_t i = 0; i < e->components_.size() && e->activeInHierarchy_; ++i)
                WakeComponent(*e->components_[i]);
        } else {
            for (std::size_t i = 0; i < e->components_.size() && !e->activeInHierarchy_; ++i)
                DisableComponent(*e->components_[i]);
            if (!e->activeInHierarchy_) runtime_->NotifyEntityDeactivated(*e);
        }
    }
}

void Scene::OnComponentAdded(Component& c) {
    // Remembers the position so that Unlist can clear the entry without a search.
    c.listIndex_ = components_.size();
    components_.push_back(&c);
    NoteStructureChanged();
    // Numbers only rise and must be given before waking, since JoinHookList sorts by them.
    c.order_ = nextOrder_++;
    if (c.entity_->wired_ && c.entity_->activeInHierarchy_) WakeComponent(c);
}

void Scene::OnComponentEnabledChanged(Component& c) {
    // A component that has not had Awake only keeps the new flag; WakeComponent reads it when its
    // turn comes.
    if (!c.entity_->wired_ || !c.entity_->activeInHierarchy_ || !c.awoken_) return;
    if (c.enabled_) WakeComponent(c);
    else DisableComponent(c);
}

void Scene::DiscardUnwired(Entity& root) {
    std::vector<Entity*> all;
    CollectSubtree(root, all);
    // Components are listed as soon as they are added, wired or not, so they must be taken out
    // before they are freed.
    for (Entity* e : all)
        for (auto& c : e->components_) Unlist(*c);
    RemoveFromParent(root);
    for (auto it = all.rbegin(); it != all.rend(); ++it) FreeEntity(**it);
}

Entity* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // A leading slash is dropped, so "/Menu" looks for a root named Menu and not for a child
        // anywhere.
        if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        Entity* e = FindPath(nameOrPath);
        return e && e->activeInHierarchy() ? e : nullptr;
    }
    for (Entity* e : AllEntities())
        if (e->activeInHierarchy() && e->name() == nameOrPath && !e->destroyPending()) return e;
    return nullptr;
}

// When the rest of the path is missing under one root, the search goes on to the next root of the
// same name. With two roots named UI, "UI/Menu" is found even if only the second has a Menu.
Entity* Scene::FindPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Entity* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Entity* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Entity* Scene::FindWithTag(std::string_view tag) const {
    for (Entity* e : AllEntities())
        if (e->activeInHierarchy() && e->CompareTag(tag)) return e;
    return nullptr;
}

std::vector<Entity*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<Entity*> out;
    for (Entity* e : AllEntities())
        if (e->activeInHierarchy() && e->CompareTag(tag)) out.push_back(e);
    return out;
}

std::vector<Entity*> Scene::AllEntities() const {
    std::vector<Entity*> out;
    out.reserve(liveCount_);
    for (Entity* r : roots_) CollectSubtree(*r, out);
    return out;
}

void Scene::Destroy(Entity& entity) {
    if (entity.destroyPending_) return;
    NoteStructureChanged();
    std::vector<Entity*> all;
    CollectSubtree(entity, all);
    // Marking the whole subtree now makes a later Destroy on a descendant do nothing. Only the top
    // is queued, because DestroyNow gathers the subtree again.
    for (Entity* e : all) e->destroyPending_ = true;
    pendingDestroy_.push_back(EntityRef(&entity));
}

void Scene::MarkSurvivesSceneLoad(Entity& entity) {
    Entity* r = entity.root();
    if (!SurvivesSceneLoad(*r)) survivors_.push_back(EntityRef(r));
}

// Compares the present root, so an entity moved under a surviving root survives too, and a marked
// root moved under an unmarked one no longer does.
bool Scene::SurvivesSceneLoad(const Entity& entity) const {
    const Entity* r = &entity;
    while (r->parent()) r = r->parent();
    for (const auto& s : survivors_)
        if (s.get() == r) return true;
    return false;
}

std::vector<Entity*> Scene::SurvivingRoots() const {
    std::vector<Entity*> out;
    for (Entity* r : roots_)
        if (SurvivesSceneLoad(*r)) out.push_back(r);
    return out;
}

void Scene::DestroyAllExceptSurvivors(const std::vector<Entity*>& keep) {
    std::vector<EntityRef> doomed;
    // The roots are gathered first because DestroyNow edits roots_ while it works.
    for (Entity* r : roots_)
        if (!SurvivesSceneLoad(*r) && std::find(keep.begin(), keep.end(), r) == keep.end()) doomed.emplace_back(r);
    for (auto& ref : doomed)
        if (Entity* e = ref.get()) DestroyNow(*e);
    // Also carries out destroys that were already queued or that the callbacks have just
    // requested, including those of survivors.
    FlushDestroyed();
    survivors_.erase(std::remove_if(survivors_.begin(), survivors_.end(), [](const EntityRef& r) { return !r; }),
                     survivors_.end());
}

// Tears the subtree down in passes: OnDisable throughout, then the deactivation notices,
// OnDestroy, the destruction notices, and only then freeing. During the callbacks the tree is
// still in place, so components can reach their neighbours.
void Scene::DestroyNow(Entity& root) {
    std::vector<Entity*> all;
    CollectSubtree(root, all);
    for (Entity* e : all) e->destroyPending_ = true;
    NoteStructureChanged();
    std::vector<EntityRef> refs(all.begin(), all.end());
    for (const EntityRef& ref : refs)
        if (Entity* e = ref.get())
            for (std::size_t i = 0; i < e->components_.size(); ++i) DisableComponent(*e->components_[i]);
    for (const EntityRef& ref : refs)
        if (Entity* e = ref.get()) runtime_->NotifyEntityDeactivated(*e);
    for (const EntityRef& ref : refs) {
        Entity* e = ref.get();
        if (!e) continue;
        for (std::size_t i = 0; i < e->components_.size(); ++i) {
            Component& c = *e->components_[i];
            // Only components that had Awake hear OnDestroy, which keeps the two paired.
            if (c.awoken_ && !c.dead_) c.OnDestroy();
        }
    }
    for (const EntityRef& ref : refs)
        if (Entity* e = ref.get()) runtime_->NotifyEntityDestroyed(*e);
    // Only the top needs unlinking, as the lists further down go away with their entities. The
    // handle list is never empty, since CollectSubtree puts the root first.
    if (Entity* r = refs.front().get()) RemoveFromParent(*r);
    // Going backwards frees children before their parents.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it)
        if (Entity* e = it->get()) {
            for (auto& c : e->components_) Unlist(*c);
            FreeEntity(*e);
        }
}

void Scene::RemoveFromParent(Entity& e) {
    auto& list = e.parent_ ? e.parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), &e), list.end());
    e.parent_ = nullptr;
    e.transform_.InvalidateWorld();
    NoteStructureChanged();
}

void Scene::FreeEntity(Entity& e) {
    // Copied because the entity is gone after the reset below, while the index is still needed.
    EntityId id = e.id_;
    EntitySlot& slot = slots_[id.index];
    slot.entity = nullptr;
    owned_[id.index].reset();
    // A generation of 5 becomes 6; the largest value wraps to 0 and is stored as 1, so 0 is never
    // given out here.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    freeSlots_.push_back(id.index);
    --liveCount_;
    NoteStructureChanged();
}

// Clears the entries instead of erasing them, so loops running over these lists keep their
// positions. The dirty flags leave the erasing to the compaction steps.
void Scene::Unlist(Component& c) {
    c.dead_ = true;
    if (c.listIndex_ < components_.size() && components_[c.listIndex_] == &c) components_[c.listIndex_] = nullptr;
    componentsDirty_ = true;
    NoteStructureChanged();
    for (auto& list : hookLists_) {
        // Order numbers are unique and the lists are sorted by them, so this lands on the
        // component's own entry if it has one.
        auto at = std::lower_bound(list.begin(), list.end(), c.order_,
                                   [](const HookEntry& e, std::uint64_t order) { return e.order < order; });
        if (at != list.end() && at->component == &c) at->component = nullptr;
    }
    hookListsDirty_ = true;
}

void Scene::CompactComponents() {
    if (!componentsDirty_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    // The stored positions have shifted and must be renewed, or Unlist would miss its entries.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->listIndex_ = i;
    componentsDirty_ = false;
}

// Inserts by order number, which keeps the list sorted for the binary search in Unlist. Into 3, 7,
// 9 a component numbered 5 goes between 3 and 7.
void Scene::JoinHookList(HookList list, Component& c) {
    auto& entries = hookLists_[list];
    // Almost always the newest component, so the end.
    auto at = std::upper_bound(entries.begin(), entries.end(), c.order_,
                               [](std::uint64_t order, const HookEntry& e) { return order < e.order; });
    entries.insert(at, HookEntry{c.order_, &c});
}

void Scene::CompactHookLists() {
    // Erasing during a walk would shift entries under it. The dirty flag stays set, so a later
    // call does the work.
    if (!hookListsDirty_ || walkingHooks_ > 0) return;
    for (int h = 0; h < kHookListCount; ++h) {
        auto gone = [h](const HookEntry& e) {
            Component* c = e.component;
            if (c == nullptr) return true;
            switch (h) {
                case kStartList:
                    // One disabled again before it started joins again when it is next enabled.
                    if (c->started_ || !c->enableCalled_) {
                        // Cleared so that WakeComponent can list the component again.
                        c->inStartList_ = false;
                        return true;
                    }
                    return false;
                // A started component that is merely disabled keeps its place in the update lists,
                // because it joins them once only and would not be added again.
                case kFixedList: return c->skipFixed_;
                case kUpdateList: return c->skipUpdate_;
                default: return c->skipLate_;
            }
        };
        auto& list = hookLists_[h];
        list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
    }
    hookListsDirty_ = false;
}

void Scene::FlushDestroyed() {
    // Destroying may ask for more destroys (an OnDestroy that removes a companion); run until none remain.
    while (!pendingDestroy_.empty()) {
        std::vector<EntityRef> batch;
        // Emptying the member first sends requests made during the batch to the next round. An
        // entity already freed along with another in the batch gives a null handle and is skipped.
        batch.swap(pendingDestroy_);
        for (auto& ref : batch)
            if (Entity* e = ref.get()) DestroyNow(*e);
    }
    CompactComponents();
    CompactHookLists();
}

void Scene::DeliverAppEvent(const AppEvent& event) {
    // Components added while the event is delivered do not receive it. The second bound covers a
    // list shortened by a nested scene change.
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        switch (event.kind) {
            case AppEvent::Kind::Pause: c->OnAppPause(event.value); break;
            case AppEvent::Kind::Focus: c->OnAppFocus(event.value); break;
            case AppEvent::Kind::Quit: c->OnAppQuit(); break;
        }
    }
}

void Scene::RunStarts() {
    // Only the components eligible when the step begins start now; any that become eligible during it
    // start in the next frame.
    std::vector<Component*> due;
    // Borrows the kept buffer for its capacity; the swap at the end hands it back.
    due.swap(dueStarts_);
    due.clear();
    for (const HookEntry& e : hookLists_[kStartList]) {
        Component* c = e.component;
        if (c && !c->started_ && c->enableCalled_ && c->isActiveAndEnabled()) due.push_back(c);
        else hookListsDirty_ = true;
    }
    if (!due.empty()) hookListsDirty_ = true;
    for (Component* c : due) {
        // An earlier Start in this same step may have disabled this component or deactivated its
        // entity.
        if (c->dead_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        // Joining before Start puts the component in this frame's update steps, which follow this
        // one.
        JoinHookList(kFixedList, *c);
        JoinHookList(kUpdateList, *c);
        JoinHookList(kLateList, *c);
        c->Start();
    }
    due.swap(dueStarts_);
}

// Visits the list as it stood when the step began: components added during the step wait for the next
// frame; destroyed ones read as null.
template <class Hook>
void Scene::WalkHookList(HookList which, bool Component::*skipFlag, Hook hook) {
    auto& list = hookLists_[which];
    // While this is above zero, CompactHookLists leaves the lists alone. It is a count, not a
    // flag, because walks can nest.
    ++walkingHooks_;
    std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i].component;
        if (!c) continue;
        // A component flagged for this hook is not called and waits for compaction; one without a
        // current OnEnable is skipped but stays listed.
        if (c->*skipFlag) hookListsDirty_ = true;
        else if (c->enableCalled_) hook(*c);
    }
    --walkingHooks_;
}

void Scene::RunFixedUpdate() {
    WalkHookList(kFixedList, &Component::skipFixed_, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
    WalkHookList(kUpdateList, &Component::skipUpdate_, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
    WalkHookList(kLateList, &Component::skipLate_, [](Component& c) { c.LateUpdate(); });
}

}  // namespace engine

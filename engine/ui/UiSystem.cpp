/*
 * Moves the UI focus and answers what is drawn and what lies under a point. Drawing and hit
 * testing share one kept tree of sorting canvases, each with its graphics in draw order, which
 * Tree rebuilds only when the scene's structure version or a canvas's overrideSorting changes.
 * Canvas order and group state are worked out from it on each call, so those can change without a
 * rebuild. VisitShown walks the result forwards, and RaycastTopmost walks it backwards to meet the
 * topmost graphic first.
 */
#include "engine/ui/UiSystem.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScreenSpace.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

namespace {

// The handlers are gathered before any runs, so one that adds components does not disturb the loop
// over them. One disabled by an earlier handler still gets its call.
void Deliver(Entity& entity, bool select) {
    std::vector<Component*> handlers;
    for (const auto& c : entity.components())
        if (c->isActiveAndEnabled() && ComponentAs<SelectHandler>(*c)) handlers.push_back(c.get());
    for (Component* c : handlers) {
        auto* h = ComponentAs<SelectHandler>(*c);
        if (select) h->OnSelect();
        else h->OnDeselect();
    }
}

}  // namespace

// In a scene that starts empty, canvases are expected to arrive through NoteCanvas; otherwise the
// first Tree call has to search the scene for those already there.
UiSystem::UiSystem(Runtime& runtime) : runtime_(&runtime), seeded_(runtime.scene().entityCount() == 0) {}

// A handler may call this while the focus is moving. Such a request waits until the current change
// has been delivered in full, and only the latest is kept: asking for B and then C moves on to C
// alone. Null clears the focus, and can be queued like any other target.
void UiSystem::SetSelected(Entity* entity) {
    EntityRef next(entity);
    if (changing_) {
        queued_ = next;
        return;
    }
    ChangeSelection(next);
    while (queued_) {
        EntityRef q = *queued_;
        queued_.reset();
        ChangeSelection(q);
    }
}

// OnDeselect runs while selected_ still names the old entity, and OnSelect once it names the new
// one. Selecting the entity that already has the focus sends nothing.
void UiSystem::ChangeSelection(EntityRef next) {
    if (next.get() == selected_.get()) return;
    changing_ = true;
    if (Entity* old = selected_.get()) Deliver(*old, false);
    selected_ = next;
    if (Entity* e = next.get()) Deliver(*e, true);
    changing_ = false;
}

namespace {

float DistanceToCamera(const Canvas& c) {
    const Camera* cam = c.eventCamera();
    if (!cam) return 0;
    return Distance(cam->transform().position(), c.transform().position());
}

// The link for the canvas groups on `e` (whose parent's link is `up`): a new one when it has groups.
int LinkGroups(const Entity& e, int up, std::vector<detail::GroupLink>& links) {
    detail::GroupLink link{{}, up};
    for (const auto& comp : e.components())
        if (const auto* g = ComponentAs<CanvasGroup>(*comp)) link.groups.push_back(g);
    if (link.groups.empty()) return up;
    links.push_back(std::move(link));
    return static_cast<int>(links.size()) - 1;
}

// The links of the groups above `e`, from the root down.
int LinkGroupsAbove(const Entity& e, std::vector<detail::GroupLink>& links) {
    const Entity* parent = e.parent();
    return parent ? LinkGroups(*parent, LinkGroupsAbove(*parent, links), links) : -1;
}

// `graphics` and `groupLinks` run in parallel, one link index per graphic, and must grow and
// shrink together. `links` is shared by all canvases and only grows, so an index stays good while
// the tree is built.
struct GraphicsOut {
    std::vector<Graphic*>& graphics;
    std::vector<int>& groupLinks;
    std::vector<detail::GroupLink>& links;
};

// Depth-first, parents before children: later entries draw above earlier ones.
void CollectGraphics(Entity& e, bool isSortingRoot, int aboveLink, GraphicsOut out) {
    if (!e.activeInHierarchy()) return;
    // One look at each component: the entity's graphics are taken back if a canvas on it says no, or if
    // it has no rectangle to draw them in.
    const std::size_t first = out.graphics.size();
    // Disabled groups are linked as well; GroupsAt checks their flag when asked.
    const int link = LinkGroups(e, aboveLink, out.links);
    bool hasRect = false;
    for (const auto& comp : e.components()) {
        if (const auto* c = ComponentAs<Canvas>(*comp)) {
            // A nested canvas that sorts on its own is drawn in its own place.
            if (!c->enabled() || (!isSortingRoot && c->overrideSorting)) {
                out.graphics.resize(first);
                out.groupLinks.resize(first);
                // Leaves the children out too: a disabled canvas hides its whole branch, and one
                // that overrides sorting collects its own from Tree.
                return;
            }
        } else if (auto* g = ComponentAs<Graphic>(*comp)) {
            if (g->enabled()) {
                out.graphics.push_back(g);
                out.groupLinks.push_back(link);
            }
        } else if (ComponentAs<RectTransform>(*comp)) {
            hasRect = true;
        }
    }
    // Only the entity's own graphics are dropped here; its children are still walked.
    if (!hasRect) {
        out.graphics.resize(first);
        out.groupLinks.resize(first);
    }
    for (Entity* child : e.children()) CollectGraphics(*child, false, link, out);
}

}  // namespace

void UiSystem::NoteCanvas(Canvas& canvas) { Know(canvas); }

// Each canvas is listed once, however often it is reported.
void UiSystem::Know(Canvas& canvas) const {
    for (const Ref<Canvas>& known : canvases_)
        if (known.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

namespace {

// Where a component stands in the scene's order (roots in order, each entity before its children, its
// components in order): the sibling indices from the root down, then the component's index.
struct SceneOrder {
    // The first child of the second root has path {1, 0}, which sorts after its parent {1} and
    // before its sibling {1, 1}.
    std::vector<int> path;
    int component = 0;

    explicit SceneOrder(const Component& c) {
        for (const Entity* e = &c.entity(); e != nullptr; e = e->parent()) path.push_back(e->siblingIndex());
        std::reverse(path.begin(), path.end());
        const auto& components = c.entity().components();
        for (std::size_t i = 0; i < components.size(); ++i)
            if (components[i].get() == &c) component = static_cast<int>(i);
    }
    // An entity's path is a prefix of its children's, and a prefix sorts first.
    bool operator<(const SceneOrder& o) const { return path != o.path ? path < o.path : component < o.component; }
};

}  // namespace

// The reference, and pointers taken from it, hold only until the next rebuild.
const UiSystem::KeptTree& UiSystem::Tree() const {
    const Scene& scene = runtime_->scene();
    // The version is compared first because the overrides hold plain canvas pointers; they are
    // followed only while the structure is the one they were taken from.
    bool same = tree_.version == scene.structureVersion();
    for (std::size_t i = 0; same && i < tree_.overrides.size(); ++i)
        same = tree_.overrides[i].first->overrideSorting == tree_.overrides[i].second;
    if (same) return tree_;
    tree_ = KeptTree{};
    tree_.version = scene.structureVersion();
    if (!seeded_) {
        for (Entity* e : scene.AllEntities())
            for (const auto& comp : e->components())
                if (auto* c = ComponentAs<Canvas>(*comp)) Know(*c);
        seeded_ = true;
    }
    // Must come before the loop below, which dereferences every reference.
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }),
                    canvases_.end());
    std::vector<std::pair<SceneOrder, Canvas*>> sorting;
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        Entity& e = c->entity();
        if (&e.scene() != &scene || !e.activeInHierarchy() || !c->enabled()) continue;
        // Noted even for canvases that do not sort on their own now, since turning the flag on
        // would make them do so.
        tree_.overrides.emplace_back(c, c->overrideSorting);
        if (c->sortingCanvas() == c && IsUnderLiveCanvas(e)) sorting.emplace_back(SceneOrder(*c), c);
    }
    std::sort(sorting.begin(), sorting.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : sorting) tree_.canvases.push_back({entry.second, {}, {}});
    // All canvases are in the list before any is filled, as the lists inside each are passed by
    // reference and must not move.
    for (KeptCanvas& kept : tree_.canvases) {
        Entity& root = kept.canvas->entity();
        CollectGraphics(root, true, LinkGroupsAbove(root, tree_.groupLinks),
                        {kept.graphics, kept.groupLinks, tree_.groupLinks});
    }
    return tree_;
}

// `link` must come from the tree as it stands now; -1 means no groups and gives the default state.
GroupState UiSystem::GroupsAt(int link) const {
    // As CombinedGroupState, along the kept links instead of every component up to the root.
    GroupState state;
    for (; link >= 0; link = tree_.groupLinks[static_cast<std::size_t>(link)].up) {
        bool stop = false;
        for (const CanvasGroup* g : tree_.groupLinks[static_cast<std::size_t>(link)].groups)
            if (g->enabled()) stop = FoldGroup(state, *g) || stop;
        if (stop) break;
    }
    return state;
}

// Canvases that are not overlays come first and so lie beneath. Within each kind the lower
// sortingOrder comes first, then, for those that are not overlays, the farther from the camera.
// The stable sort leaves what is still equal in scene order.
std::vector<const UiSystem::KeptCanvas*> UiSystem::KeptInDrawOrder() const {
    std::vector<const KeptCanvas*> order;
    for (const KeptCanvas& kept : Tree().canvases) order.push_back(&kept);
    auto overlay = [](const Canvas* c) { return c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay; };
    std::stable_sort(order.begin(), order.end(), [&](const KeptCanvas* ka, const KeptCanvas* kb) {
        const Canvas* a = ka->canvas;
        const Canvas* b = kb->canvas;
        bool oa = overlay(a), ob = overlay(b);
        if (oa != ob) return !oa;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        if (!oa) return DistanceToCamera(*a) > DistanceToCamera(*b);
        return false;
    });
    return order;
}

// `visit` must not change the scene's structure and ask for the tree again, as a rebuild would
// replace the lists being walked.
void UiSystem::VisitShown(const std::function<void(Graphic& graphic, Canvas& canvas, const GroupState& groups)>& visit) const {
    for (const KeptCanvas* kept : KeptInDrawOrder())
        for (std::size_t i = 0; i < kept->graphics.size(); ++i)
            visit(*kept->graphics[i], *kept->canvas, GroupsAt(kept->groupLinks[i]));
}

std::vector<UiDrawItem> UiSystem::DrawList() const {
    UiLayoutPass pass;
    std::vector<UiDrawItem> items;
    VisitShown([&items](Graphic& g, Canvas& canvas, const GroupState& groups) {
        Color color = g.color;
        // An own alpha of 0.8 under groups at 0.5 gives 0.4. Fully transparent graphics stay in
        // this list.
        color.a *= groups.alpha;
        items.push_back({&g, &canvas, g.rectTransform()->ScreenRect(), color});
    });
    return items;
}

// Alpha plays no part, so an invisible raycast target still takes the hit.
Graphic* UiSystem::RaycastTopmost(Vector2 screenPoint) const {
    ++raycastsRun_;
    UiLayoutPass pass;
    std::vector<const KeptCanvas*> order = KeptInDrawOrder();
    for (auto canvas = order.rbegin(); canvas != order.rend(); ++canvas) {
        const Camera* cam = (*canvas)->canvas->eventCamera();
        // A canvas seen through a camera can be hit only inside that camera's part of the screen.
        if (cam && !cam->PixelRect().Contains(screenPoint)) continue;
        const std::vector<Graphic*>& graphics = (*canvas)->graphics;
        for (std::size_t i = graphics.size(); i-- > 0;) {
            Graphic& g = *graphics[i];
            if (!g.raycastTarget || !GroupsAt((*canvas)->groupLinks[i]).blocksRaycasts) continue;
            if (RectangleContainsScreenPoint(*g.rectTransform(), screenPoint, cam)) return &g;
        }
    }
    return nullptr;
}

// Keeps one answer, for the last point asked in this frame, and a miss is kept like a hit.
// Repeating the question gives the same graphic even if the UI has changed in between; another
// point replaces the answer.
Graphic* UiSystem::TouchHit(Vector2 screenPoint) {
    std::int64_t frame = runtime_->time().frameCount;
    if (touch_.frame != frame || !(touch_.point == screenPoint)) {
        touch_.hit = RaycastTopmost(screenPoint);
        touch_.frame = frame;
        touch_.point = screenPoint;
    }
    return touch_.hit.get();
}

}  // namespace engine

/*
 * Works out where a UI element sits and how large it is, from the canvas down through the parents.
 * Size comes from the parent's rectangle, the anchors and sizeDelta; placement compares the
 * current anchor reference with the one last applied and shifts the Transform by the difference.
 * Corner and screen queries bring the placement up to date first and then go through the
 * Transform. Answers are kept under the number of the running UiLayoutPass, tree lookups under the
 * scene's structure version.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScreenSpace.hpp"

namespace engine {

void RectTransform::Register(TypeRegistry& registry) {
    // Loading fills anchoredPosition_ without touching the Transform; the first layout then
    // applies it, as placed_ is still false.
    registry.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Property("screenRect", [](const RectTransform& rt) {
            Rect r = rt.ScreenRect();
            return std::vector<float>{r.x, r.y, r.width, r.height};
        });
}

void RectTransform::Awake() { SyncLayout(); }

namespace detail {

bool ParentRectOf(const Entity& entity, Rect& out) {
    if (const auto* rt = entity.GetComponent<RectTransform>()) {
        out = rt->rect();
        return true;
    }
    // The canvas rectangle is centred on its origin: 1080 x 1920 gives x -540 and y -960.
    if (const auto* canvas = entity.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        Vector2 s;
        if (canvas->UpdateRootLayout(s)) {
            out = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
            return true;
        }
    }
    return false;
}

}  // namespace detail

namespace {

const Canvas* RootCanvasOn(const Entity& e) {
    const auto* c = e.GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

const RectTransform::Neighbours& RectTransform::Around() const {
    const Entity& self = entity();
    std::uint64_t version = self.scene().structureVersion();
    if (neighbours_.version == version) return neighbours_;
    neighbours_ = {.version = version, .rootCanvasOnSelf = RootCanvasOn(self)};
    if (const Entity* parent = self.parent()) {
        neighbours_.parentRect = parent->GetComponent<RectTransform>();
        if (!neighbours_.parentRect) neighbours_.parentRootCanvas = RootCanvasOn(*parent);
    }
    return neighbours_;
}

// detail::ParentRectOf for the element's parent, through the kept neighbours.
bool RectTransform::ParentRect(Rect& out) const {
    const Neighbours& around = Around();
    if (around.parentRect) {
        out = around.parentRect->rect();
        return true;
    }
    Vector2 s;
    if (around.parentRootCanvas && around.parentRootCanvas->UpdateRootLayout(s)) {
        out = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
        return true;
    }
    return false;
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks the point between the anchors: with anchors 0 and 1, pivot 0.25 and a parent
    // 1080 wide starting at -540, x is -540 + 270 = -270.
    float fx = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float fy = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {parentRect.x + parentRect.width * fx, parentRect.y + parentRect.height * fy};
}

namespace {

thread_local std::uint64_t currentPass = 0;

}  // namespace

UiLayoutPass::UiLayoutPass() : outermost_(currentPass == 0) {
    // Numbers start at 1 and are shared by all threads, so values kept from an earlier pass never
    // match the current one.
    static std::atomic<std::uint64_t> lastPass{0};
    if (outermost_) currentPass = ++lastPass;
}

UiLayoutPass::~UiLayoutPass() {
    if (outermost_) currentPass = 0;
}

std::uint64_t UiLayoutPass::Current() { return currentPass; }

void RectTransform::SyncLayout() const {
    std::uint64_t pass = currentPass;
    // Outside a pass the number is 0, which also marks values that were never kept, so 0 has to
    // mean working it out again.
    if (pass != 0 && layoutPass_ == pass) return;
    WorkOutLayout();
    layoutPass_ = pass;
}

void RectTransform::WorkOutLayout() const {
    Entity& self = entity();
    const Neighbours& around = Around();
    if (const Canvas* root = around.rootCanvasOnSelf) {
        // A root canvas places itself (screen canvases) or is placed by its own transform (world ones).
        Vector2 s;
        root->UpdateRootLayout(s);
        placed_ = true;
        return;
    }
    Entity* parent = self.parent();
    // Corners are transformed through the parents' Transforms, so those must be in place as well;
    // the call climbs from parent rectangle to parent rectangle.
    if (around.parentRect) around.parentRect->SyncLayout();
    Rect parentRect;
    bool hasParentRect = parent && ParentRect(parentRect);
    Transform& t = self.transform();
    Vector3 lp = t.localPosition();
    if (!hasParentRect) {
        // Outside any UI rectangle there is nothing to anchor to: the transform stands as it is.
        appliedReference_ = {};
        anchoredPosition_ = {lp.x, lp.y};
        placed_ = true;
        layoutParent_ = EntityRef(parent);
        return;
    }
    Vector2 ref = AnchorReference(parentRect);
    if (!placed_) {
        lp.x = ref.x + anchoredPosition_.x;
        lp.y = ref.y + anchoredPosition_.y;
        t.SetLocalPosition(lp);
    } else if (layoutParent_ == EntityRef(parent) && ref != appliedReference_) {
        // Same parent, moved reference: a shift from 540 to 960 takes a local x of 500 to 920, and
        // the anchored x stays -40.
        lp.x += ref.x - appliedReference_.x;
        lp.y += ref.y - appliedReference_.y;
        t.SetLocalPosition(lp);
    }
    placed_ = true;
    appliedReference_ = ref;
    layoutParent_ = EntityRef(parent);
    // Read back from the local position, so direct moves of the Transform are taken in; after a
    // change of parent no shift was made, and this yields the new anchored position.
    anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
}

Vector2 RectTransform::anchoredPosition() const {
    SyncLayout();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Has to come first: the position below is built on appliedReference_, which may be out of
    // date until the layout has run.
    SyncLayout();
    Transform& t = transform();
    Vector3 lp = t.localPosition();
    lp.x = appliedReference_.x + p.x;
    lp.y = appliedReference_.y + p.y;
    t.SetLocalPosition(lp);
    anchoredPosition_ = p;
}

Vector2 RectTransform::size() const {
    std::uint64_t pass = currentPass;
    if (pass != 0 && sizePass_ == pass) return passSize_;
    Vector2 s = WorkOutSize();
    sizePass_ = pass;
    passSize_ = s;
    return s;
}

Vector2 RectTransform::WorkOutSize() const {
    if (const Canvas* root = Around().rootCanvasOnSelf) {
        Vector2 s;
        if (root->UpdateRootLayout(s)) return s;
        return sizeDelta;
    }
    Rect parentRect;
    // With a parent 1080 wide, anchors 0 and 1 and a sizeDelta of -40, the width is 1080 * 1 - 40
    // = 1040.
    if (ParentRect(parentRect))
        return {parentRect.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentRect.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    return sizeDelta;
}

void RectTransform::SetSizeWithCurrentAnchors(Vector2 s) {
    Vector2 current = size();
    // Only the difference goes into sizeDelta, since the current size already includes the
    // anchors' stretch: going from 1040 to 900 turns a sizeDelta of -40 into -180.
    sizeDelta = {sizeDelta.x + s.x - current.x, sizeDelta.y + s.y - current.y};
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    SyncLayout();
    Rect r = rect();
    const Transform& t = transform();
    out[0] = t.TransformPoint({r.x, r.y, 0});
    out[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

void RectTransform::GetScreenCorners(const Camera* camera, Vector2 out[4]) const {
    Vector3 corners[4];
    GetWorldCorners(corners);
    for (int k = 0; k < 4; ++k) out[k] = UiWorldToScreenPoint(camera, corners[k]);
}

Rect RectTransform::BoundsOf(const Vector2 points[4]) {
    // Starts inside out so that the first point sets both ends; a rotated element gets the upright
    // box around its corners.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (int k = 0; k < 4; ++k) {
        lo = {std::min(lo.x, points[k].x), std::min(lo.y, points[k].y)};
        hi = {std::max(hi.x, points[k].x), std::max(hi.y, points[k].y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::ScreenRect() const {
    const Canvas* c = canvas();
    Vector2 points[4];
    GetScreenCorners(c ? c->eventCamera() : nullptr, points);
    return BoundsOf(points);
}

Canvas* RectTransform::canvas() const { return entity().GetComponentInParent<Canvas>(); }

}  // namespace engine

/*
 * Decides how a canvas tree is drawn, scaled and placed. Mode, camera and scale are read from the
 * topmost canvas, so nested canvases follow their root whatever their own fields say.
 * UpdateRootLayout stores one result per layout pass; behind it, WorkOutRootLayout turns the
 * screen area and scale factor into a size, then writes the root's transform and RectTransform.
 * Both are const yet change the scene, through the transform and the mutable cache.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void Canvas::Register(TypeRegistry& registry) {
    registry.Add<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Op("SetSortingOrder", &Canvas::SetSortingOrder);
}

void Canvas::Awake() {
    if (auto* ui = runtime().findSystem<UiSystem>()) ui->NoteCanvas(*this);
}

// One disabled canvas anywhere on the way up gives false, even when a nearer one is enabled; so
// does having no canvas at all.
bool IsUnderLiveCanvas(const Entity& entity) {
    if (!entity.activeInHierarchy()) return false;
    bool underCanvas = false;
    for (const Entity* e = &entity; e != nullptr; e = e->parent())
        for (const auto& component : e->components())
            if (const auto* c = ComponentAs<Canvas>(*component)) {
                if (!c->enabled()) return false;
                underCanvas = true;
            }
    return underCanvas;
}

bool Canvas::isRootCanvas() const {
    for (const Entity* e = entity().parent(); e != nullptr; e = e->parent())
        if (e->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Entity* e = entity().parent(); e != nullptr; e = e->parent())
        if (Canvas* c = e->GetComponent<Canvas>()) root = c;
    return root;
}

// The search starts at this canvas's own entity. With A above B above C, where only B overrides
// sorting, C and B both give B, and A gives itself as the root.
Canvas* Canvas::sortingCanvas() {
    for (Entity* e = &entity(); e != nullptr; e = e->parent())
        if (Canvas* c = e->GetComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas())) return c;
    return this;
}

namespace {

const Canvas& RootOf(const Canvas& c) {
    const Canvas* root = &c;
    for (const Entity* e = c.entity().parent(); e != nullptr; e = e->parent())
        if (const Canvas* up = e->GetComponent<Canvas>()) root = up;
    return *root;
}

bool CameraLive(const Camera* cam) { return cam != nullptr && cam->isActiveAndEnabled(); }

}  // namespace

// Whoever gets ScreenSpaceCamera from here may dereference the root's worldCamera without a check,
// since a missing or inactive camera has already turned the mode into an overlay. CanvasArea and
// WorkOutRootLayout rely on that, and both are handed root canvases only.
RenderMode Canvas::effectiveRenderMode() const {
    const Canvas& root = RootOf(*this);
    if (root.renderMode == RenderMode::ScreenSpaceCamera && !CameraLive(root.worldCamera.get()))
        return RenderMode::ScreenSpaceOverlay;
    return root.renderMode;
}

const Camera* Canvas::eventCamera() const {
    const Canvas& root = RootOf(*this);
    switch (effectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root.worldCamera.get();
        case RenderMode::WorldSpace:
            if (CameraLive(root.worldCamera.get())) return root.worldCamera.get();
            return Camera::Main(runtime());
    }
    return nullptr;
}

Vector2 Canvas::referenceResolution() const {
    bool portrait = runtime().app().orientation() == ScreenOrientation::Portrait;
    float w = static_cast<float>(App::kReferenceWidth), h = static_cast<float>(App::kReferenceHeight);
    return portrait ? Vector2{w, h} : Vector2{h, w};
}

namespace {

// The screen area a root screen canvas covers, in pixels.
Rect CanvasArea(const Canvas& c) {
    if (c.effectiveRenderMode() == RenderMode::ScreenSpaceCamera) return c.worldCamera->PixelRect();
    const App& app = c.runtime().app();
    return {0, 0, static_cast<float>(app.screenWidth()), static_cast<float>(app.screenHeight())};
}

}  // namespace

// Screen pixels per reference pixel. For a 1080 x 2400 area against a 1080 x 1920 reference, match
// 0 gives 1 and a canvas of 1080 x 2400, while match 1 gives 1.25 and a canvas of 864 x 1920.
float Canvas::scaleFactor() const {
    if (effectiveRenderMode() == RenderMode::WorldSpace) return 1.0f;
    const Canvas& root = RootOf(*this);
    Rect area = CanvasArea(root);
    Vector2 ref = root.referenceResolution();
    // An empty area has no usable logarithm; returning 1 also keeps the division by the scale in
    // WorkOutRootLayout valid.
    if (area.width <= 0 || area.height <= 0) return 1.0f;
    // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for a match of 0.5.
    float match = std::clamp(root.matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(area.width / ref.x), logH = std::log2(area.height / ref.y);
    return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::UpdateRootLayout(Vector2& size) const {
    std::uint64_t pass = UiLayoutPass::Current();
    // A current pass of 0 always works the layout out again. For any other number the first call
    // does the work and later ones repeat its answer, a refusal included, so changes made to the
    // canvas within that pass show only in the next.
    if (pass == 0 || layoutPass_ != pass) {
        passPlaced_ = WorkOutRootLayout(passSize_);
        layoutPass_ = pass;
    }
    if (passPlaced_) size = passSize_;
    return passPlaced_;
}

bool Canvas::WorkOutRootLayout(Vector2& size) const {
    if (!isRootCanvas()) return false;
    RenderMode mode = effectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return false;
    Rect area = CanvasArea(*this);
    float s = scaleFactor();
    size = {area.width / s, area.height / s};
    Transform& t = transform();
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::One();
    // SetLocalScale takes a scale relative to the parent, so the parent's world scale is divided
    // out: a scale of 2 under a parent scaled 0.5 needs a local 4. An axis the parent has
    // flattened to 0 gets 0 instead of infinity.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    Placement target;
    if (mode == RenderMode::ScreenSpaceOverlay) {
        // World space of an overlay is screen pixels: one reference pixel is `s` screen pixels.
        target.position = {area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0};
        target.rotation = Quaternion::Identity();
        target.localScale = {safe(s, parentScale.x), safe(s, parentScale.y), safe(1.0f, parentScale.z)};
    } else {
        // Spread over the camera's view at the plane distance.
        const Camera& cam = *worldCamera;
        const Transform& ct = cam.transform();
        // Height of the view at the plane distance: 60 degrees at distance 100 gives about 115.5
        // world units, so a canvas 1920 high gets about 0.06 units per reference pixel.
        float worldHeight = 2.0f * planeDistance * std::tan(cam.fieldOfView * 0.5f * kDeg2Rad);
        float unit = size.y > 0 ? worldHeight / size.y : 1.0f;
        target.position = ct.position() + ct.forward() * planeDistance;
        target.rotation = ct.rotation();
        target.localScale = {safe(unit, parentScale.x), safe(unit, parentScale.y), safe(unit, parentScale.z)};
    }
    // Placing the canvas again where it already stands would only make every element under it work its
    // world values out anew: the same targets, over an untouched transform and parent, change nothing.
    target.parentStamp = t.parent() ? t.parent()->worldStamp() : 0;
    if (!(placed_.valid && placed_.SameTargets(target) && placed_.ownStamp == t.worldStamp())) {
        t.SetPosition(target.position);
        t.SetRotation(target.rotation);
        t.SetLocalScale(target.localScale);
        placed_ = target;
        placed_.valid = true;
        // Read after the three writes, so that it describes the transform as they left it; a later
        // change by anyone else makes the stamps differ and the canvas is placed again.
        placed_.ownStamp = t.worldStamp();
    }
    // Written even when the placing above was skipped. The pivot must be the centre because the
    // position set above is the middle of the area.
    if (auto* rt = entity().GetComponent<RectTransform>()) {
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = size;
    }
    return true;
}

}  // namespace engine

/*
 * Fills a draw list in a fixed order, world, then UI, then contributors, and looks up the main
 * camera's view in a finished list.
 */
#include "frontend/SceneDraw.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/RenderList.hpp"
#include "frontend/UiDraw.hpp"

namespace frontend {

CameraView ViewOf(const engine::Camera& camera) {
    CameraView v;
    v.position = camera.transform().position();
    v.rotation = camera.transform().rotation();
    v.fieldOfView = camera.fieldOfView;
    v.nearClip = camera.nearClipPlane;
    v.farClip = camera.farClipPlane;
    v.viewport = camera.ClippedRect();
    return v;
}

void SceneDraw::Build(engine::Runtime& runtime, DrawList& out) {
    out.Clear();
    world_.Add(runtime, engine::BuildRenderList(runtime), out);
    AddUi(runtime, out);
    for (const DrawContributor& c : contributors_) c(runtime, out);
}

// Matches by camera pointer. The result points into list.views, so do not keep it past the next
// Build of that list.
DrawView* MainView(engine::Runtime& runtime, DrawList& list) {
    engine::Camera* main = engine::Camera::Main(runtime);
    if (!main) return nullptr;
    for (DrawView& v : list.views)
        if (v.source == main) return &v;
    return nullptr;
}

}  // namespace frontend

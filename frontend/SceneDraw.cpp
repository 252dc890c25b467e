#include "frontend/SceneDraw.hpp"

#include "engine/render/Camera.hpp"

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

void SceneDraw::Build(engine::Runtime& runtime, DrawList& out) const {
    out.Clear();
    for (engine::Entity* e : runtime.scene().AllEntities()) {
        if (!e->activeInHierarchy()) continue;
        for (engine::Camera* cam : e->GetComponents<engine::Camera>()) {
            if (!cam->enabled()) continue;
            DrawView view;
            view.source = cam;
            view.camera = ViewOf(*cam);
            view.depth = cam->depth;
            view.clearColor = cam->backgroundColor;
            out.views.push_back(std::move(view));
        }
    }
    for (const DrawContributor& c : contributors_) c(runtime, out);
}

DrawView* MainView(engine::Runtime& runtime, DrawList& list) {
    engine::Camera* main = engine::Camera::Main(runtime);
    if (!main) return nullptr;
    for (DrawView& v : list.views)
        if (v.source == main) return &v;
    return nullptr;
}

}  // namespace frontend

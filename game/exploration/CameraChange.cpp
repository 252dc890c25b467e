/*
 * Runs the split as one of two coroutines that share the handle `sliding`, so only one of them
 * writes the camera rectangles at a time. Opening swaps the canvases before its first step, and
 * closing swaps them back after its last, so the strip is on screen for the whole slide. Start has
 * to run first, because it finds the two cameras that the steps resize.
 */
#include "game/exploration/CameraChange.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "game/exploration/StoryLink.hpp"

namespace game {
namespace {
constexpr float kStepWait = 0.01f;
constexpr float kSlideIn[] = {0.1f, 0.2f, 0.3f, 0.4f};
constexpr float kSlideOut[] = {0.4f, 0.3f, 0.2f, 0.1f};
}  // namespace

void CameraChange::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<CameraChange>("CameraChange")
        .Field("cam", &CameraChange::cam, runTime)
        .Field("sub", &CameraChange::sub)
        .Field("subcam", &CameraChange::subcam, runTime)
        .Field("SayCanvas", &CameraChange::SayCanvas)
        .Field("SayCanvasSub", &CameraChange::SayCanvasSub)
        .Op("ChangeCamera", &CameraChange::ChangeCamera)
        .Op("ResetCamera", &CameraChange::ResetCamera);
}

void CameraChange::Start() {
    ShowSplit(false);
    cam = engine::Camera::Main(runtime());
    subcam = sub ? sub->GetComponent<engine::Camera>() : nullptr;
}

void CameraChange::ShowSplit(bool split) {
    SetActiveIf(sub, split);
    SetActiveIf(SayCanvas, !split);
    SetActiveIf(SayCanvasSub, split);
}

// At a width of 0.3 the main view begins at x = 0.3 and the sub view covers 0 to 0.3, so the two
// meet without a gap.
void CameraChange::SetStrip(float width) {
    if (cam) cam->rect = {width, 0, 1, 1};
    if (subcam) subcam->rect = {0, 0, width, 1};
}

void CameraChange::Slide(engine::Routine routine) {
    // Two live slides would write different widths to the same rectangles in turn.
    sliding.Stop();
    sliding = engine::StartRoutine(*this, std::move(routine));
}

void CameraChange::ChangeCamera() { Slide(ChangeCameraRoutine()); }

void CameraChange::ResetCamera() { Slide(ResetCameraRoutine()); }

engine::Routine CameraChange::ChangeCameraRoutine() {
    ShowSplit(true);
    for (float w : kSlideIn) {
        SetStrip(w);
        co_await engine::WaitSeconds{kStepWait};
    }
    SetStrip(0.5f);
}

engine::Routine CameraChange::ResetCameraRoutine() {
    // Begins at 0.4 whatever the present width, so closing a strip that had only reached 0.2 first
    // widens it.
    for (float w : kSlideOut) {
        SetStrip(w);
        co_await engine::WaitSeconds{kStepWait};
    }
    if (cam) cam->rect = {0, 0, 1, 1};
    if (subcam) subcam->rect = {0, 0, 0, 1};
    ShowSplit(false);
}

}  // namespace game

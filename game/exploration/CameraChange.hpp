// The split view of the story scenes: a second camera slides in from the left edge until it fills the
// left half, and out again, while the dialogue canvas is swapped for the one laid out for the split.
//
// Viewports are normalised (x, y, width, height) from the bottom left. For a strip width w the sub
// camera gets (0, 0, w, 1) and the main camera (w, 0, 1, 1), which the screen's right edge clips to the
// rest. ChangeCamera (scene data or the story call it by name) shows `sub` and `SayCanvasSub`, then steps
// w through 0.1 … 0.5, one step a frame (its waits of 0.01 s are shorter than a frame); ResetCamera steps
// back 0.4 … 0.1, then gives the main camera the whole screen, the sub camera (0, 0, 0, 1), hides `sub`
// and brings `SayCanvas` back. Starting one slide stops the other where it is.
#pragma once

#include "engine/render/Camera.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class CameraChange : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    engine::EntityRef sub;
    engine::Ref<engine::Camera> subcam;
    engine::EntityRef SayCanvas;
    engine::EntityRef SayCanvasSub;

    static void Register(engine::TypeRegistry& registry);

    void ChangeCamera();
    void ResetCamera();

    void Start() override;

private:
    void SetStrip(float width);
    void ShowSplit(bool split);
    void Slide(engine::Routine routine);
    engine::Routine ChangeCameraRoutine();
    engine::Routine ResetCameraRoutine();

    engine::RoutineObject sliding;
};

}  // namespace game

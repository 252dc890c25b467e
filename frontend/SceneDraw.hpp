// Turns the engine's models of the running scene into a DrawList, once a frame after the game frame:
//   1. the render model (engine::BuildRenderList) gives the views and the world (WorldDraw.hpp);
//   2. the UI model gives the screen layers (UiDraw.hpp);
//   3. contributors, in the order added, add what else should show (tests, tools).
// Nothing here needs GL: headless tools and tests can build the list and look at it.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Runtime.hpp"
#include "frontend/DrawList.hpp"
#include "frontend/WorldDraw.hpp"

namespace engine {
class Camera;
}

namespace frontend {

using DrawContributor = std::function<void(engine::Runtime& runtime, DrawList& list)>;

class SceneDraw {
public:
    void AddContributor(DrawContributor contributor) { contributors_.push_back(std::move(contributor)); }
    void Build(engine::Runtime& runtime, DrawList& out);

private:
    WorldDraw world_;
    std::vector<DrawContributor> contributors_;
};

CameraView ViewOf(const engine::Camera& camera);
// The view drawn by the main camera (the one taps are cast from), or null.
DrawView* MainView(engine::Runtime& runtime, DrawList& list);

}  // namespace frontend

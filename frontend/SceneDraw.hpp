// Turns the running scene into a DrawList, once a frame after the game frame: the engine's render list
// (engine/render/RenderList.hpp) is its one snapshot, and the front end only translates it:
//   1. its views and world give the views and their quads (WorldDraw.hpp);
//   2. its UI graphics give the screen layers (UiDraw.hpp);
//   3. contributors, in the order added, add what else should show (tests, tools).
// Nothing here needs GL: headless tools and tests can build the list and look at it.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/RenderList.hpp"
#include "engine/scene/Runtime.hpp"
#include "frontend/DrawList.hpp"
#include "frontend/WorldDraw.hpp"

namespace frontend {

using DrawContributor = std::function<void(engine::Runtime& runtime, DrawList& list)>;

class SceneDraw {
public:
    void AddContributor(DrawContributor contributor) { contributors_.push_back(std::move(contributor)); }
    void Build(engine::Runtime& runtime, DrawList& out);

private:
    engine::RenderListBuilder builder_;
    engine::RenderList model_;
    WorldDraw world_;
    std::vector<DrawContributor> contributors_;
};

// The view drawn by the main camera (the one taps are cast from), or null. Contributors, which are
// handed the runtime with the list, may name it; the list alone answers.
DrawView* MainView(DrawList& list);
DrawView* MainView(engine::Runtime& runtime, DrawList& list);

}  // namespace frontend

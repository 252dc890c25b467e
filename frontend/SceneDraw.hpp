// Turns the engine's model of the running scene into a DrawList. What exists today: one view for each
// active camera (its transform, field of view, clip planes, viewport rectangle, depth and background
// colour). The models of sprites, particles, UI and materials plug in as contributors: each is called in
// the order added, after the cameras' views exist, and adds what it draws (quads into a view, layers,
// the sky gradient, the transition).
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Runtime.hpp"
#include "frontend/DrawList.hpp"

namespace engine {
class Camera;
}

namespace frontend {

using DrawContributor = std::function<void(engine::Runtime& runtime, DrawList& list)>;

class SceneDraw {
public:
    void AddContributor(DrawContributor contributor) { contributors_.push_back(std::move(contributor)); }
    void Build(engine::Runtime& runtime, DrawList& out) const;

private:
    std::vector<DrawContributor> contributors_;
};

CameraView ViewOf(const engine::Camera& camera);
// The view drawn by the main camera (the one taps are cast from), or null.
DrawView* MainView(engine::Runtime& runtime, DrawList& list);

}  // namespace frontend

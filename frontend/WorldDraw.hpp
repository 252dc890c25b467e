// The world part of a frame, from the render model (engine::BuildRenderList) to the draw list: one view
// per camera the model lists (the live camera as the rigs placed it, its viewport rectangle for the
// split view, the depth of field of its profile through DepthOfFieldLens), and in every view the
// world's quads:
//   - skies: a gradient quad from the material's "_UnderColor" at the bottom to "_TopColor" at the
//     top, behind everything else (the lowest sorting order);
//   - sprite renderers: their picture, tint and flips, by their sorting order; an active Animator on the
//     entity that shows a frame (Animator::currentSprite) replaces the picture, and the quad takes that
//     frame's size;
//   - mesh renderers of the "quad" mesh, tinted by the material's "_Color" (other meshes are not drawn;
//     the log says so once per mesh name);
//   - particles, as squares of their size that face each view's camera, their picture or a soft dot;
// and the full-screen effect with the highest "_Progress" as the transition, in its material's
// "_Color" (black without one).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/RenderList.hpp"
#include "engine/scene/Runtime.hpp"
#include "frontend/DrawList.hpp"

namespace engine {
class Sprite;
}

namespace frontend {

inline constexpr int kSkySortingOrder = -(1 << 30);

class WorldDraw {
public:
    // Adds the views, their quads and the transition to `out` (which the caller has cleared).
    void Add(engine::Runtime& runtime, const engine::RenderList& model, DrawList& out);

private:
    // The animator's frame by sprite name, loaded once (a name that loads nothing is kept as null).
    const engine::Sprite* Frame(engine::Runtime& runtime, const std::string& name);
    void AddMeshes(const engine::RenderList& model, DrawView& view);

    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> frames_;
    std::set<std::string, std::less<>> unknownMeshes_;
};

}  // namespace frontend

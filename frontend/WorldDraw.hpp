// The world part of a frame, from the render list (engine/render/RenderList.hpp) to the draw list, read
// from the list alone: one view per camera the list holds (the live camera as the rigs placed it, its
// depth, its viewport rectangle for the split view, the depth of field of its profile through
// DepthOfFieldLens), and in every view the world's quads:
//   - skies: a gradient quad from the material's "_UnderColor" at the bottom to "_TopColor" at the
//     top, behind everything else (the lowest sorting order);
//   - sprites: their picture (an animator's frame where one shows), tint and flips, by their sorting
//     order;
//   - mesh renderers of the "quad" mesh, tinted by the material's "_Color" (other meshes are not drawn;
//     the log says so once per mesh name);
//   - particles, as squares of their size that face each view's camera, their picture or a soft dot;
// and the full-screen effect with the highest "_Progress" as the transition, in its material's
// "_Color" (black without one).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/render/RenderList.hpp"
#include "frontend/DrawList.hpp"

namespace frontend {

inline constexpr int kSkySortingOrder = -(1 << 30);

class WorldDraw {
public:
    // Adds the views, their quads and the transition to `out` (which the caller has cleared). The
    // sprites' picture names move out of `model` into the quads.
    void Add(engine::RenderList& model, DrawList& out);

private:
    void AddMeshes(const engine::RenderList& model, DrawView& view);

    std::set<std::string, std::less<>> unknownMeshes_;
    std::vector<DrawQuad> sprites_;  // a frame's sprites, translated once for all views; kept for its memory
};

}  // namespace frontend

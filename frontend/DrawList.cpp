/*
 * Supplies the geometry behind the draw list: quad corners, the camera matrix and the order of a
 * view's quads. The matrix and the sort both undo the camera's rotation with its conjugate, which
 * is the inverse only for a unit quaternion, so camera rotations must be normalised.
 */
#include "frontend/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace frontend {

using engine::Vector3;

DrawQuad DrawQuad::Billboard(Vector3 c, Vector3 r, Vector3 u) {
    DrawQuad q;
    q.corners = {c - r - u, c + r - u, c + r + u, c - r + u};
    return q;
}

DrawQuad DrawQuad::Screen(engine::Rect rect) {
    DrawQuad q;
    q.corners = {Vector3{rect.x, rect.y, 0}, Vector3{rect.x + rect.width, rect.y, 0},
                 Vector3{rect.x + rect.width, rect.y + rect.height, 0}, Vector3{rect.x, rect.y + rect.height, 0}};
    return q;
}

float ViewDepth(const CameraView& camera, Vector3 world) {
    return (camera.rotation.Conjugate() * (world - camera.position)).z;
}

std::array<float, 16> ViewProjection(const CameraView& cam, float aspect) {
    // View: world to camera space, left-handed with +z forward (as the engine's cameras look).
    engine::Quaternion inv = cam.rotation.Conjugate();
    // The rotated world axes are the columns of the view matrix.
    Vector3 ax = inv * Vector3{1, 0, 0}, ay = inv * Vector3{0, 1, 0}, az = inv * Vector3{0, 0, 1};
    Vector3 t = inv * (-cam.position);
    float view[4][4] = {{ax.x, ay.x, az.x, t.x}, {ax.y, ay.y, az.y, t.y}, {ax.z, ay.z, az.z, t.z}, {0, 0, 0, 1}};
    // Projection: x and y as Camera::WorldToViewportPoint divides them, depth mapped to -1..1 over near..far.
    float f = 1.0f / std::tan(cam.fieldOfView * 0.5f * engine::kDeg2Rad);
    float n = cam.nearClip, fa = cam.farClip;
    // The last row copies view depth into w, so the GPU's divide gives perspective. With near 1
    // and far 3, depth 1 maps to (2 - 3) / 1 = -1 and depth 3 to (6 - 3) / 3 = 1.
    float proj[4][4] = {{f / aspect, 0, 0, 0}, {0, f, 0, 0}, {0, 0, (fa + n) / (fa - n), -2 * fa * n / (fa - n)}, {0, 0, 1, 0}};
    std::array<float, 16> out{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += proj[row][k] * view[k][col];
            // Column-major: the x translation (row 0, column 3) lands at index 12.
            out[static_cast<std::size_t>(col * 4 + row)] = v;
        }
    return out;
}

std::vector<std::size_t> BackToFront(const DrawView& view) {
    std::vector<float> depth(view.quads.size());
    for (std::size_t i = 0; i < view.quads.size(); ++i) {
        const auto& c = view.quads[i].corners;
        // One depth per quad, taken at its centre, so intersecting quads are not split.
        depth[i] = ViewDepth(view.camera, (c[0] + c[1] + c[2] + c[3]) * 0.25f);
    }
    std::vector<std::size_t> order(view.quads.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int oa = view.quads[a].sortingOrder, ob = view.quads[b].sortingOrder;
        // Orders 0, 1, 0 with depths 5, 9, 8 draw as 2, 0, 1.
        return oa != ob ? oa < ob : depth[a] > depth[b];
    });
    return order;
}

}  // namespace frontend

#include "frontend/DepthOfFieldLens.hpp"

#include <algorithm>
#include <cmath>

namespace frontend {

DepthOfFieldSettings LensBlur(const engine::DepthOfField& lens, float viewHeightPixels) {
    DepthOfFieldSettings out;
    out.focusDistance = lens.focusDistance;
    float f = lens.focalLength / 1000.0f;  // metres, as world units are
    float s = lens.focusDistance, n = lens.aperture;
    if (lens.mode != engine::DepthOfFieldMode::Bokeh || !(f > 0) || !(n > 0) || !(s > f) || !(viewHeightPixels > 0))
        return out;
    // Radius, in pixels, of the circle of confusion of a point infinitely far behind the focus.
    float farRadius = f * f / (n * (s - f)) / kFrameHeightMetres * viewHeightPixels * 0.5f;
    float cap = viewHeightPixels * kMaxBlurOfViewHeight;
    out.maxRadius = std::min(farRadius, cap);
    if (!(out.maxRadius >= 0.5f)) return out;  // below half a pixel nothing shows
    out.enabled = true;
    // Near the focus the radius grows by farRadius / s per unit of distance; the linear ramp keeps that.
    out.focusRange = s * out.maxRadius / farRadius;
    return out;
}

float FocusBlur(const DepthOfFieldSettings& dof, float depth) {
    if (dof.focusRange <= 0) return depth == dof.focusDistance ? 0.0f : 1.0f;
    return std::clamp(std::fabs(depth - dof.focusDistance) / dof.focusRange, 0.0f, 1.0f);
}

}  // namespace frontend

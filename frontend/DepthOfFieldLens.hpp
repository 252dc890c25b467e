// From the profile's camera lens (focus distance, f-number, focal length) to the blur the renderer
// draws. The lens gives the circle of confusion of a thin lens on a 24 mm high frame,
//     c(d) = f^2 / (N (S - f)) * |d - S| / d      (f focal length, N f-number, S focus distance),
// which grows from nothing at the focus towards c(infinity) far behind it. The renderer's blur grows
// linearly with the distance from the focus up to a cap, so the mapping keeps what the eye reads most:
// the steepness at the focus (c(infinity) / S) and the blur of the far background, held to at most
// 1/60 of the view's height so that the gather blur's taps stay dense enough to look smooth.
#pragma once

#include "engine/render/PostProcessProfile.hpp"
#include "frontend/DrawList.hpp"

namespace frontend {

inline constexpr float kFrameHeightMetres = 0.024f;
inline constexpr float kMaxBlurOfViewHeight = 1.0f / 60.0f;

// `viewHeightPixels`: the height of the view's rectangle on the screen. Off (or a lens that cannot
// focus there: S no farther than f) gives a disabled setting.
DepthOfFieldSettings LensBlur(const engine::DepthOfField& lens, float viewHeightPixels);

// The blur amount (0..1, a share of `maxRadius`) of a point at `depth` in front of the camera.
float FocusBlur(const DepthOfFieldSettings& dof, float depth);

}  // namespace frontend

// Where a view's depth of field can change a pixel, worked out from the draw list before anything is
// drawn, so that the pass spends its work there alone. The composite lays the blurred picture over the
// view only where a pixel's blur amount reaches half a pixel of radius; anything nearer the focus shows
// the sharp view unchanged. A pixel's amount comes from the last quad the focus picture drew there (or
// the far background, amount 1, where none did), so the amount stays under that mark wherever an
// opaque quad of small blur was drawn last. Where the blur is faint (its largest cover well under an
// eighth), the composite also skips what is smooth in the sharp view (plain colours and gentle
// gradients away from their edges): the gathered picture there is within a few levels of the sharp
// one, so laying a faint share of it over cannot move an 8-bit value. The answer errs only towards too
// large a region: a quad whose outline cannot be known from the list (a picture with see-through parts,
// a turned or tilted quad) never narrows it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "frontend/DrawList.hpp"
#include "frontend/PixelBox.hpp"

namespace frontend {

struct DepthOfFieldRegion {
    // In pixels of the view ((0, 0) at its viewport's bottom left): boxes outside which the blur changes
    // nothing, none when it changes nothing anywhere; and the box around them all.
    std::vector<PixelBox> laid;
    PixelBox blurs;
    // The quads the focus picture must draw, in drawing order: those that would only write the far
    // background's amount over the far background (a star field behind everything) are left out.
    std::vector<std::size_t> focusQuads;
};

// `minAlpha`: the smallest alpha of a quad's texture by its name (0 when it has see-through parts or
// cannot be drawn, 1 for a plain colour).
DepthOfFieldRegion FindBlurRegion(const DrawView& view, int width, int height,
                                  const std::function<float(const std::string&)>& minAlpha);

// The largest blur amount (0..1) that the composite still leaves untouched, after the focus picture
// stores it in 8 bits.
float UnblurredAmount(float maxRadius);

// The largest share of the gathered picture the composite lays over the sharp view (at the far amount 1).
float LargestCover(float maxRadius);

}  // namespace frontend

// The depth-of-field pass of the GL renderer. The view is drawn sharp into its viewport on the screen, as
// without the effect, and copied; its focus picture (each pixel's blur amount, 0..1 in red, drawn at half
// the view's size in each direction) is drawn beside it. Then, at half size:
//   1. The prefilter: each pixel holds the average of its 2 x 2 block of the view and its blur amount, so
//      that each tap below is a single texture read.
//   2. The gather (not needed where no blur reaches past a pixel): each pixel averages taps at fixed offsets on a golden-angle spiral over a disc of its
//      own blur radius, each tap counting only as far as its own blur reaches this pixel, so that sharp
//      things in focus do not smear onto their blurred surroundings. The offsets are constants written
//      into the shader, so a tap costs one texture read and no trigonometry; there are as many as the
//      view's largest blur needs (GatherTaps). A pixel in focus is discarded at once and keeps the
//      prefiltered copy under it.
//   3. The composite, at full size and only over the boxes where it can change a pixel, blends the gathered picture (filtered up) over the view on the screen:
//      fully where the blur is 1.5 pixels or more, not at all (discarded) where it is under half a pixel.
//      What is in focus is never drawn from the smaller picture, and there only the composite's one
//      read is spent.
//
// Needs a current GL ES 2 context for its whole life. Create makes every GL object the pass owns; it may
// be called again (after the context was lost and given back) and makes them all anew.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "frontend/DepthOfFieldRegion.hpp"
#include "frontend/DrawList.hpp"
#include "frontend/GlProgram.hpp"
#include "frontend/PixelBox.hpp"

namespace frontend {

class DepthOfFieldPass {
public:
    // The gathers' taps besides the pixel's own, one program for each count.
    static constexpr int kTapCounts[] = {4, 8, 16};

    DepthOfFieldPass() = default;
    ~DepthOfFieldPass();
    DepthOfFieldPass(const DepthOfFieldPass&) = delete;
    DepthOfFieldPass& operator=(const DepthOfFieldPass&) = delete;

    bool Create(std::string& whyNot);
    // Readies the pictures for a view of this size; false when the GL cannot give them.
    bool Prepare(int width, int height);
    // Every step below works only as far around `blurs` (in the view's pixels, from FindBlurRegion in
    // frontend/DepthOfFieldRegion.hpp) as what the composite lays there reads: the gather's reach and
    // the filters' texels.
    //
    // Copies the view just drawn into `viewport` of the default framebuffer (of the prepared size).
    void CaptureScene(PixelBox viewport, PixelBox blurs, float maxRadius) const;
    // Binds the focus picture, to be drawn with the viewport on all of it before Compose, and scissors it
    // to the part the pass reads. It has half the prepared size in each direction (its blur amounts
    // change slowly but where the blur starts, and the composite filters them).
    void BindFocus(PixelBox blurs, float maxRadius) const;
    // Blurs the captured view where its focus says, over `viewport` of the default framebuffer. Leaves
    // blending on with the renderer's function (source alpha over), the scissor test off, texture unit 0
    // active and no program in use that the caller relies on.
    // The composite draws the region's boxes alone.
    void Compose(const DepthOfFieldSettings& dof, PixelBox viewport, const DepthOfFieldRegion& region);

private:
    struct Target {
        GLuint framebuffer = 0, texture = 0;
        int width = 0, height = 0;
    };
    static bool Ensure(Target& target, int width, int height, GLenum format);
    static void Release(Target& target);
    static void Bind(const Target& target);
    // What the prefilter must cover for the gather and the composite over `blurs`, in the view's pixels.
    PixelBox Read(PixelBox blurs, float maxRadius) const;
    // A box of the view's pixels as the half-size pictures' texels that hold it, with one to spare.
    PixelBox Halved(PixelBox box) const;
    static void Scissor(PixelBox box) { glScissor(box.x, box.y, box.width, box.height); }
    void Quad(const GlProgram& program);
    // The boxes (in the view's pixels) as two triangles each, drawn with `program`.
    void Boxes(const GlProgram& program, const std::vector<PixelBox>& boxes);
    // The gather of this many taps; none for 0.
    const GlProgram* Gather(int taps) const;

    std::unique_ptr<GlProgram> prefilter_, composite_;
    std::unique_ptr<GlProgram> gathers_[std::size(kTapCounts)];
    GLuint quadBuffer_ = 0, boxBuffer_ = 0;
    std::vector<float> boxCorners_;
    // The view's copy; the focus picture, later the gathered one; the prefiltered picture.
    Target scene_, focus_, half_;
};

// The gather's fragment shader with its tap offsets written in as constants.
std::string GatherFragmentShader(int taps);

// Taps a view whose largest blur radius is `maxRadius` pixels needs: none up to a pixel, which the
// prefilter's 2 x 2 average already covers; else the fewest of DepthOfFieldPass::kTapCounts that leave
// no more than 1.5 x 1.5 pixels of the widest disc to each tap, or the most there are.
int GatherTaps(float maxRadius);

}  // namespace frontend

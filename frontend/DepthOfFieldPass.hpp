// The depth-of-field pass of the GL renderer: a view drawn into a full-size picture together with its
// focus picture (each pixel's blur amount, 0..1 in red, drawn at half the view's size in each direction)
// is blurred into its viewport in two steps.
//   1. The gather, at half the view's size in each direction: each pixel averages taps at fixed offsets
//      on a golden-angle spiral over a disc of its own blur radius, each tap counting only as far as its
//      own blur reaches this pixel, so that sharp things in focus do not smear onto their blurred
//      surroundings. The offsets are constants written into the shader, so a tap costs two texture reads
//      and no trigonometry; a pixel in focus takes no taps at all.
//   2. The composite, at full size: the sharp picture where the blur is under a pixel, the gathered one
//      (filtered up) where it is more, and a blend between. Blurred parts lose nothing at half size, and
//      what is in focus is never drawn from the smaller picture.
//
// Needs a current GL ES 2 context for its whole life. Create makes every GL object the pass owns; it may
// be called again (after the context was lost and given back) and makes them all anew.
#pragma once

#include <memory>
#include <string>

#include <GLES2/gl2.h>

#include "frontend/DrawList.hpp"
#include "frontend/GlProgram.hpp"
#include "frontend/PixelBox.hpp"

namespace frontend {

class DepthOfFieldPass {
public:
    // Taps of the gather besides the pixel's own.
    static constexpr int kTaps = 16;

    DepthOfFieldPass() = default;
    ~DepthOfFieldPass();
    DepthOfFieldPass(const DepthOfFieldPass&) = delete;
    DepthOfFieldPass& operator=(const DepthOfFieldPass&) = delete;

    bool Create(std::string& whyNot);
    // Readies the pictures for a view of this size; false when the GL cannot give them.
    bool Prepare(int width, int height);
    // Bind the picture the view, or its focus, is drawn into before Compose, with the viewport on all of
    // it. The view's picture has the prepared size; the focus has half of it in each direction (its
    // blur amounts change slowly but where the blur starts, and the composite filters them).
    void BindScene() const { Bind(scene_); }
    void BindFocus() const { Bind(focus_); }
    // Blurs the drawn view into `viewport` of the default framebuffer. Leaves blending off, texture unit 0
    // active and no program in use that the caller relies on.
    void Compose(const DepthOfFieldSettings& dof, PixelBox viewport);

private:
    struct Target {
        GLuint framebuffer = 0, texture = 0;
        int width = 0, height = 0;
    };
    static bool Ensure(Target& target, int width, int height);
    static void Release(Target& target);
    static void Bind(const Target& target);
    void Quad(const GlProgram& program);

    std::unique_ptr<GlProgram> gather_, composite_;
    GLuint quadBuffer_ = 0;
    Target scene_, focus_, half_;
};

// The gather's fragment shader with its tap offsets written in as constants.
std::string GatherFragmentShader(int taps);

}  // namespace frontend

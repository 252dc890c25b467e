/*
 * Blurs the out-of-focus parts of a view already drawn to the window, through half-size textures.
 * Create builds the programs and Prepare sizes the targets; then CaptureScene copies the view,
 * BindFocus opens the target for the blur amounts, and Compose filters both and lays the result
 * over the view. The passes work on boxes around the blurred region, and each earlier pass covers
 * a wider box than the one that reads it, so CaptureScene, BindFocus and Compose must be given the
 * same region and radius.
 */
#include "frontend/DepthOfFieldPass.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "frontend/TextureCache.hpp"

namespace frontend {

namespace {

// Each half-size pixel of the view with its blur amount beside it, so that a tap of the gather is one read.
// Read at the middle of each 2 x 2 block of the view, the filter averages the block.
constexpr const char* kPrefilterShader = R"(
precision mediump float;
uniform sampler2D uScene;
uniform sampler2D uFocus;
varying vec2 vUv;
void main() {
    gl_FragColor = vec4(texture2D(uScene, vUv).rgb, texture2D(uFocus, vUv).r);
}
)";

// Laid over the sharp view already on the screen: the gathered picture where the blur is 1.5 pixels or
// more, nothing where it is under half a pixel, a blend between.
constexpr const char* kCompositeShader = R"(
precision mediump float;
uniform sampler2D uBlurred;
uniform float uMaxRadius;
varying vec2 vUv;
void main() {
    vec4 blurred = texture2D(uBlurred, vUv);
    float cover = smoothstep(0.5, 1.5, blurred.a * uMaxRadius);
    if (cover <= 0.0) discard;
    gl_FragColor = vec4(blurred.rgb, cover);
}
)";

// `box` grown by `by` pixels on every side, within [0, width) x [0, height).
PixelBox Grown(PixelBox box, int by, int width, int height) {
    // The corners are clamped, not the size, so a cut on one side does not move the other. A box
    // at x 2 with width 10, grown by 3, runs from 0 to 15.
    int x0 = std::max(box.x - by, 0), y0 = std::max(box.y - by, 0);
    int x1 = std::min(box.x + box.width + by, width), y1 = std::min(box.y + box.height + by, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The composite's bilinear read of a half-size texel reaches two pixels around it; one more for the
// rounding of odd sizes.
constexpr int kFilterReach = 3;

}  // namespace

// A tap counts as far as its own blur circle reaches the centre pixel, which keeps sharp things
// from smearing into a blurred background. With a centre radius of 8, a tap at reach 0.5 lies 4
// pixels away: its weight is 0 if its own radius is 2, 0.5 at 3.5 and 1 from 4 on. The centre
// starts with weight 1, so the final division is never by zero.
std::string GatherFragmentShader(int taps) {
    std::string source = R"(
precision mediump float;
uniform sampler2D uPrefiltered;
uniform vec2 uTexel;
uniform float uMaxRadius;
varying vec2 vUv;
vec3 sum;
float weight;
float coc;
void Tap(vec2 offset, float reach) {
    vec4 tap = texture2D(uPrefiltered, vUv + offset * coc * uTexel);
    float w = clamp(tap.a * uMaxRadius - reach * coc + 1.0, 0.0, 1.0);
    sum += tap.rgb * w;
    weight += w;
}
void main() {
    vec4 centre = texture2D(uPrefiltered, vUv);
    coc = centre.a * uMaxRadius;
    // In focus: the copy of the prefiltered picture already holds the answer. A discarded pixel ends
    // its work at once, where a branch may still run the taps beside pixels that need them.
    if (coc < 0.5) discard;
    sum = centre.rgb;
    weight = 1.0;
)";
    // Tap i of n at radius sqrt(i / n) of the disc, turned by the golden angle from the one before: an
    // even cover of the disc by few taps.
    for (int i = 1; i <= taps; ++i) {
        // Of 16 taps, tap 4 lies at sqrt(4 / 16) = 0.5 and tap 16 on the rim.
        double reach = std::sqrt(static_cast<double>(i) / taps), angle = i * 2.39996;
        // The fixed format writes a decimal point even for whole numbers, which GLSL ES needs
        // because it does not convert integers to floats.
        source += fmt::format("    Tap(vec2({:.6f}, {:.6f}), {:.6f});\n", std::cos(angle) * reach, std::sin(angle) * reach, reach);
    }
    source += "    gl_FragColor = vec4(sum / weight, centre.a);\n}\n";
    return source;
}

// Allows about one tap for every 1.5 x 1.5 pixels of the disc: a radius of 6 wants 36 pi / 2.25,
// about 50. The first count that is large enough wins, so kTapCounts must ascend; a larger disc
// makes do with the last count. Zero means no gather, and the negated test sends a NaN radius
// there too.
int GatherTaps(float maxRadius) {
    if (!(maxRadius > 1.0f)) return 0;
    const float wanted = std::numbers::pi_v<float> * maxRadius * maxRadius / (1.5f * 1.5f);
    for (int taps : DepthOfFieldPass::kTapCounts)
        if (static_cast<float>(taps) >= wanted) return taps;
    return DepthOfFieldPass::kTapCounts[std::size(DepthOfFieldPass::kTapCounts) - 1];
}

// The GL context that owns these objects must still be current here.
DepthOfFieldPass::~DepthOfFieldPass() {
    for (Target* t : {&scene_, &focus_, &half_}) Release(*t);
    for (GLuint* b : {&quadBuffer_, &boxBuffer_})
        if (*b) glDeleteBuffers(1, b);
}

bool DepthOfFieldPass::Create(std::string& whyNot) {
    // The targets are dropped but not made again here, since their size is first known in Prepare.
    for (Target* t : {&scene_, &focus_, &half_}) Release(*t);
    for (GLuint* b : {&quadBuffer_, &boxBuffer_})
        if (*b) glDeleteBuffers(1, b);
    prefilter_ = std::make_unique<GlProgram>();
    composite_ = std::make_unique<GlProgram>();
    if (!prefilter_->Build("depth-of-field prefilter", kFullScreenVertexShader, kPrefilterShader, {"aPos"}, whyNot) ||
        !composite_->Build("depth-of-field composite", kFullScreenVertexShader, kCompositeShader, {"aPos"}, whyNot))
        return false;
    // The tap count is fixed in the shader's source. With a program built for each count in
    // advance, a changing radius switches programs instead of compiling one.
    for (std::size_t k = 0; k < std::size(kTapCounts); ++k) {
        gathers_[k] = std::make_unique<GlProgram>();
        const std::string gather = GatherFragmentShader(kTapCounts[k]);
        const std::string name = fmt::format("depth-of-field gather of {} taps", kTapCounts[k]);
        if (!gathers_[k]->Build(name.c_str(), kFullScreenVertexShader, gather.c_str(), {"aPos"}, whyNot)) return false;
    }
    const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
    glGenBuffers(1, &boxBuffer_);
    return true;
}

// Resetting the target clears its ids and size, so a second Release does nothing and Ensure makes
// it anew.
void DepthOfFieldPass::Release(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t = Target{};
}

bool DepthOfFieldPass::Ensure(Target& t, int width, int height, GLenum format) {
    // The format is not compared, so a target has to be asked for with the same format every time.
    if (t.framebuffer && t.width == width && t.height == height) return true;
    if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t.texture = MakeTexture(width, height, format, nullptr);
    t.width = width;
    t.height = height;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A rebuilt target leaves the window's framebuffer bound; a reused one leaves the binding as
    // it was.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool DepthOfFieldPass::Prepare(int width, int height) {
    if (!prefilter_ || !composite_ || !gathers_[std::size(kTapCounts) - 1] || width <= 0 || height <= 0) return false;
    // Rounded up so that an odd last column or row still has a texel: 405 x 720 gives 203 x 360.
    const int halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
    // The view's copy has no alpha: GL ES 2 copies into no more channels than a window may have.
    return Ensure(scene_, width, height, GL_RGB) && Ensure(focus_, halfWidth, halfHeight, GL_RGBA) &&
           Ensure(half_, halfWidth, halfHeight, GL_RGBA);
}

// The part of the view, in its own pixels, that the blur of `blurs` draws on: three filter reads
// and the gather's radius. A radius of 6.2 rounds up to 7 and grows the box by 16. Compose's
// gathered box grows by 6 and CaptureScene's by 19, so each lies inside the next.
PixelBox DepthOfFieldPass::Read(PixelBox blurs, float maxRadius) const {
    const int gather = static_cast<int>(std::ceil(std::max(maxRadius, 0.0f)));
    return Grown(blurs, 3 * kFilterReach + gather, scene_.width, scene_.height);
}

// From view pixels to half-size texels, rounded outwards with a texel to spare. Pixels 10 to 15
// become texels 4 to 9. focus_ has the size of half_, so the result serves both.
PixelBox DepthOfFieldPass::Halved(PixelBox box) const {
    int x0 = std::max(box.x / 2 - 1, 0), y0 = std::max(box.y / 2 - 1, 0);
    int x1 = std::min((box.x + box.width + 1) / 2 + 1, half_.width), y1 = std::min((box.y + box.height + 1) / 2 + 1, half_.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

void DepthOfFieldPass::CaptureScene(PixelBox viewport, PixelBox blurs, float maxRadius) const {
    const PixelBox read = Grown(Read(blurs, maxRadius), kFilterReach, scene_.width, scene_.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.texture);
    // scene_ begins at the view's corner, hence the viewport's offset on the window side. Texels
    // outside the box keep what an earlier copy left there.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, read.x, read.y, viewport.x + read.x, viewport.y + read.y, read.width, read.height);
}

// Leaves focus_ bound and the scissor on, ready for the blur amounts to be drawn. The box equals
// the one the prefilter writes in Compose.
void DepthOfFieldPass::BindFocus(PixelBox blurs, float maxRadius) const {
    Bind(focus_);
    glEnable(GL_SCISSOR_TEST);
    Scissor(Halved(Read(blurs, maxRadius)));
}

void DepthOfFieldPass::Bind(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
}

// Covers the whole target; the scissor box set by the caller is what limits the work.
void DepthOfFieldPass::Quad(const GlProgram& program) {
    glUseProgram(program.id());
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Takes boxes in view pixels and needs the GL viewport set to the view. In a view 400 wide, a box
// at x 100 with width 200 spans -0.5 to 0.5 in clip space. Each box becomes two triangles of three
// corners.
void DepthOfFieldPass::Boxes(const GlProgram& program, const std::vector<PixelBox>& boxes) {
    boxCorners_.clear();
    const float w = static_cast<float>(scene_.width), h = static_cast<float>(scene_.height);
    for (const PixelBox& b : boxes) {
        const float x0 = static_cast<float>(b.x) / w * 2 - 1, x1 = static_cast<float>(b.x + b.width) / w * 2 - 1;
        const float y0 = static_cast<float>(b.y) / h * 2 - 1, y1 = static_cast<float>(b.y + b.height) / h * 2 - 1;
        boxCorners_.insert(boxCorners_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    glUseProgram(program.id());
    glBindBuffer(GL_ARRAY_BUFFER, boxBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxCorners_.size() * sizeof(float)), boxCorners_.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(boxCorners_.size() / 2));
}

// Null for a count without a program, which Compose takes as "skip the gather".
const GlProgram* DepthOfFieldPass::Gather(int taps) const {
    for (std::size_t k = 0; k < std::size(kTapCounts); ++k)
        if (kTapCounts[k] == taps) return gathers_[k].get();
    return nullptr;
}

// Expects scene_ and focus_ to be filled for this view. On return the window is bound with the
// viewport on the view, the scissor is off and blending is on.
void DepthOfFieldPass::Compose(const DepthOfFieldSettings& dof, PixelBox viewport, const DepthOfFieldRegion& region) {
    const PixelBox blurs = region.blurs;
    // Alpha carries blur amounts in these targets; blending would treat them as opacity and mix in
    // old texels.
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    const PixelBox prefiltered = Halved(Read(blurs, dof.maxRadius));
    const PixelBox gathered = Halved(Grown(blurs, 2 * kFilterReach, scene_.width, scene_.height));

    // The view at half size with its blur amounts, into half_. Where the blur reaches past a pixel it is
    // copied into focus_, whose blur amounts are read for the last time here, and the gather writes over
    // that copy only where it blurs.
    Bind(half_);
    Scissor(prefiltered);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, focus_.texture);
    glUseProgram(prefilter_->id());
    glUniform1i(prefilter_->Uniform("uScene"), 0);
    glUniform1i(prefilter_->Uniform("uFocus"), 1);
    Quad(*prefilter_);
    const Target* blurred = &half_;
    if (const GlProgram* gather = Gather(GatherTaps(dof.maxRadius))) {
        // Copies from half_, still the bound framebuffer, into focus_, still the texture on the
        // active unit 1. Changing unit or target before this line would copy the wrong picture.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, gathered.x, gathered.y, gathered.x, gathered.y, gathered.width, gathered.height);
        Bind(focus_);
        Scissor(gathered);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, half_.texture);
        glUseProgram(gather->id());
        glUniform1i(gather->Uniform("uPrefiltered"), 0);
        // One view pixel, although the texture read is half size, because the shader measures its
        // radius in view pixels.
        glUniform2f(gather->Uniform("uTexel"), 1.0f / static_cast<float>(scene_.width), 1.0f / static_cast<float>(scene_.height));
        glUniform1f(gather->Uniform("uMaxRadius"), dof.maxRadius);
        Quad(*gather);
        blurred = &focus_;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, blurred->texture);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque window stays opaque: a cover of 0.5 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(composite_->id());
    glUniform1i(composite_->Uniform("uBlurred"), 0);
    glUniform1f(composite_->Uniform("uMaxRadius"), dof.maxRadius);
    // The boxes are blended one after another, so overlapping ones would lay the blur twice: a
    // cover of 0.5 would come to 0.75.
    Boxes(*composite_, region.laid);
}

}  // namespace frontend

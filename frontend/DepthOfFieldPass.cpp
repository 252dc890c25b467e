#include "frontend/DepthOfFieldPass.hpp"

#include <cmath>

#include <fmt/format.h>

#include "frontend/TextureCache.hpp"

namespace frontend {

namespace {

// The sharp picture where the blur is under a pixel, the gathered one from 1.5 pixels on.
constexpr const char* kCompositeShader = R"(
precision mediump float;
uniform sampler2D uScene;
uniform sampler2D uFocus;
uniform sampler2D uBlurred;
uniform float uMaxRadius;
varying vec2 vUv;
void main() {
    float coc = texture2D(uFocus, vUv).r * uMaxRadius;
    vec3 sharp = texture2D(uScene, vUv).rgb;
    vec3 blurred = texture2D(uBlurred, vUv).rgb;
    gl_FragColor = vec4(mix(sharp, blurred, smoothstep(0.5, 1.5, coc)), 1.0);
}
)";

}  // namespace

std::string GatherFragmentShader(int taps) {
    std::string source = R"(
precision mediump float;
uniform sampler2D uScene;
uniform sampler2D uFocus;
uniform vec2 uTexel;
uniform float uMaxRadius;
varying vec2 vUv;
vec3 sum;
float weight;
float coc;
void Tap(vec2 offset, float reach) {
    vec2 uv = vUv + offset * coc * uTexel;
    float w = clamp(texture2D(uFocus, uv).r * uMaxRadius - reach * coc + 1.0, 0.0, 1.0);
    sum += texture2D(uScene, uv).rgb * w;
    weight += w;
}
void main() {
    coc = texture2D(uFocus, vUv).r * uMaxRadius;
    sum = texture2D(uScene, vUv).rgb;
    weight = 1.0;
    if (coc < 0.5) {
        gl_FragColor = vec4(sum, 1.0);
        return;
    }
)";
    // Tap i of n at radius sqrt(i / n) of the disc, turned by the golden angle from the one before: an
    // even cover of the disc by few taps.
    for (int i = 1; i <= taps; ++i) {
        double reach = std::sqrt(static_cast<double>(i) / taps), angle = i * 2.39996;
        source += fmt::format("    Tap(vec2({:.6f}, {:.6f}), {:.6f});\n", std::cos(angle) * reach, std::sin(angle) * reach, reach);
    }
    source += "    gl_FragColor = vec4(sum / weight, 1.0);\n}\n";
    return source;
}

DepthOfFieldPass::~DepthOfFieldPass() {
    for (Target* t : {&scene_, &focus_, &half_}) Release(*t);
    if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
}

bool DepthOfFieldPass::Create(std::string& whyNot) {
    for (Target* t : {&scene_, &focus_, &half_}) Release(*t);
    if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
    gather_ = std::make_unique<GlProgram>();
    composite_ = std::make_unique<GlProgram>();
    const std::string gather = GatherFragmentShader(kTaps);
    if (!gather_->Build("depth-of-field gather", kFullScreenVertexShader, gather.c_str(), {"aPos"}, whyNot) ||
        !composite_->Build("depth-of-field composite", kFullScreenVertexShader, kCompositeShader, {"aPos"}, whyNot))
        return false;
    const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
    return true;
}

void DepthOfFieldPass::Release(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t = Target{};
}

bool DepthOfFieldPass::Ensure(Target& t, int width, int height) {
    if (t.framebuffer && t.width == width && t.height == height) return true;
    if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
    if (t.texture) glDeleteTextures(1, &t.texture);
    t.texture = MakeTexture(width, height, GL_RGBA, nullptr);
    t.width = width;
    t.height = height;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

bool DepthOfFieldPass::Prepare(int width, int height) {
    if (!gather_ || !composite_ || width <= 0 || height <= 0) return false;
    const int halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
    return Ensure(scene_, width, height) && Ensure(focus_, halfWidth, halfHeight) && Ensure(half_, halfWidth, halfHeight);
}

void DepthOfFieldPass::Bind(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
}

void DepthOfFieldPass::Quad(const GlProgram& program) {
    glUseProgram(program.id());
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void DepthOfFieldPass::Compose(const DepthOfFieldSettings& dof, PixelBox viewport) {
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, focus_.texture);

    glBindFramebuffer(GL_FRAMEBUFFER, half_.framebuffer);
    glViewport(0, 0, half_.width, half_.height);
    glUseProgram(gather_->id());
    glUniform1i(gather_->Uniform("uScene"), 0);
    glUniform1i(gather_->Uniform("uFocus"), 1);
    glUniform2f(gather_->Uniform("uTexel"), 1.0f / static_cast<float>(scene_.width), 1.0f / static_cast<float>(scene_.height));
    glUniform1f(gather_->Uniform("uMaxRadius"), dof.maxRadius);
    Quad(*gather_);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, half_.texture);
    glUseProgram(composite_->id());
    glUniform1i(composite_->Uniform("uScene"), 0);
    glUniform1i(composite_->Uniform("uFocus"), 1);
    glUniform1i(composite_->Uniform("uBlurred"), 2);
    glUniform1f(composite_->Uniform("uMaxRadius"), dof.maxRadius);
    Quad(*composite_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace frontend

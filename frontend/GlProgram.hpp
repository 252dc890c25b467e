// GLSL ES 1.00 shader programs (the language both GL ES 2 and WebGL 1 take) and the renderer's own set:
// textured quads with colour, the depth-of-field focus pass and blur, and the transition.
#pragma once

#include <string>

#include <GLES2/gl2.h>

namespace frontend {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; attribute locations are bound in the order given (0, 1, 2 ...).
    bool Build(const char* name, const char* vertex, const char* fragment, std::initializer_list<const char*> attributes,
               std::string& whyNot);
    void Release();
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

// Vertex layout of every quad batch: position, texture coordinate, colour.
inline constexpr const char* kQuadVertexShader = R"(
attribute vec3 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform mat4 uMvp;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Single-channel textures (the glyph atlas) carry coverage in alpha; uAlphaOnly makes them white.
inline constexpr const char* kQuadFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
uniform float uAlphaOnly;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 t = texture2D(uTex, vUv);
    t = mix(t, vec4(1.0, 1.0, 1.0, t.a), uAlphaOnly);
    gl_FragColor = t * vColor;
}
)";

// The focus pass: each quad writes its blur amount (in the colour's red) where it is solid enough.
inline constexpr const char* kFocusFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    float a = texture2D(uTex, vUv).a * vColor.a;
    if (a < 0.5) discard;
    gl_FragColor = vec4(vColor.rgb, 1.0);
}
)";

inline constexpr const char* kFullScreenVertexShader = R"(
attribute vec2 aPos;
varying vec2 vUv;
void main() {
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// A bokeh-like gather: taps on a golden-angle spiral over a disc whose radius is the pixel's blur amount.
// A tap counts only as far as its own blur reaches this pixel, so sharp things in focus do not smear onto
// their blurred surroundings.
inline constexpr const char* kBlurFragmentShader = R"(
precision mediump float;
uniform sampler2D uScene;
uniform sampler2D uFocus;
uniform vec2 uTexel;
uniform float uMaxRadius;
varying vec2 vUv;
void main() {
    float coc = texture2D(uFocus, vUv).r * uMaxRadius;
    vec3 sum = texture2D(uScene, vUv).rgb;
    float weight = 1.0;
    for (int i = 1; i < 24; i++) {
        float fi = float(i);
        float r = sqrt(fi / 23.0) * coc;
        float a = fi * 2.39996;
        vec2 uv = vUv + vec2(cos(a), sin(a)) * r * uTexel;
        float tapCoc = texture2D(uFocus, uv).r * uMaxRadius;
        float w = clamp(tapCoc - r + 1.0, 0.0, 1.0);
        sum += texture2D(uScene, uv).rgb * w;
        weight += w;
    }
    gl_FragColor = vec4(sum / weight, 1.0);
}
)";

// The transition: an iris that closes from the picture's edge to its centre as "_Progress" goes from 0
// to 1, with a soft rim, covering with uColor.
inline constexpr const char* kTransitionFragmentShader = R"(
precision mediump float;
uniform float uProgress;
uniform float uAspect;
uniform vec4 uColor;
varying vec2 vUv;
void main() {
    vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0);
    float reach = length(vec2(uAspect, 1.0) * 0.5);
    float dist = length(d) / reach;
    float soft = 0.12;
    float radius = mix(1.0 + soft, 0.0, uProgress);
    float cover = smoothstep(radius - soft, radius, dist);
    if (uProgress >= 1.0) cover = 1.0;
    gl_FragColor = vec4(uColor.rgb, uColor.a * cover);
}
)";

}  // namespace frontend

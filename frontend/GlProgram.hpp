// GLSL ES 1.00 shader programs (the language both GL ES 2 and WebGL 1 take) and the renderer's own set:
// textured quads with colour, the depth-of-field focus pass, and the transition (the blur itself is
// frontend/DepthOfFieldPass's).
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

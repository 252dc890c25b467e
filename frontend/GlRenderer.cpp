/*
 * Draws a frame's list in painter's order: camera views by depth, each with its optional blur,
 * then the layers of quads and text, then the transition. Quads collect in vertices_ through Push
 * and reach GL in Flush, which runs when the texture, the alpha mode or the program changes or the
 * batch is full. Use must name a program before quads are pushed, since Flush discards them when
 * current_ is null. Queued quads are drawn with the GL state at the time of the flush, so each
 * change of blending, viewport or target needs a Flush before it. Init has to succeed before Draw.
 */
#include "frontend/GlRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace frontend {

using engine::Color;
using engine::Vector3;

namespace {

// 4096 quads use 16384 vertices, so the highest index is 16383 and fits a GLushort.
constexpr std::size_t kMaxQuadsPerBatch = 4096;  // 16-bit indices: 4 vertices a quad

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Pixels of a picture (0..width, 0..height) to clip space.
std::array<float, 16> Ortho(float width, float height) {
    // Column by column, as GL reads it. With a width of 800, x = 0 lands on -1 and x = 800 on 2 -
    // 1 = 1.
    return {2 / width, 0, 0, 0, 0, 2 / height, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Rounds the edges, not the sizes, so neighbouring viewports meet without a gap or an overlap: two
// halves of a picture 101 wide become 0..51 and 51..101. Parts outside the picture are cut off,
// which can leave an empty box.
PixelBox ViewportBox(const engine::Rect& vp, PixelBox picture) {
    int x0 = static_cast<int>(std::lround(vp.x * picture.width));
    int y0 = static_cast<int>(std::lround(vp.y * picture.height));
    int x1 = static_cast<int>(std::lround((vp.x + vp.width) * picture.width));
    int y1 = static_cast<int>(std::lround((vp.y + vp.height) * picture.height));
    x0 = std::clamp(x0, 0, picture.width), x1 = std::clamp(x1, 0, picture.width);
    y0 = std::clamp(y0, 0, picture.height), y1 = std::clamp(y1, 0, picture.height);
    return {picture.x + x0, picture.y + y0, x1 - x0, y1 - y0};
}

}  // namespace

GlRenderer::GlRenderer(const FontSet* fonts) : text_(fonts) {}

GlRenderer::~GlRenderer() { Release(); }

// The depth-of-field pass drops and makes its own objects in Create, which Init calls.
void GlRenderer::Release() {
    // GL ignores the name 0 here, so Release also works before Init or after an Init that failed
    // halfway.
    GLuint buffers[] = {vertexBuffer_, indexBuffer_, fullScreenBuffer_};
    glDeleteBuffers(3, buffers);
    vertexBuffer_ = indexBuffer_ = fullScreenBuffer_ = 0;
    for (GlProgram* p : {&quadProgram_, &focusProgram_, &transitionProgram_}) p->Release();
    textures_.Clear();
    text_.ReleaseTexture();
    current_ = nullptr;
    batchTexture_ = 0;
    vertices_.clear();
}

bool GlRenderer::Restore(std::string& whyNot) {
    Release();
    return Init(whyNot);
}

bool GlRenderer::Init(std::string& whyNot) {
    // The first failure stops the chain, so whyNot holds the reason of the step that failed.
    if (!quadProgram_.Build("quads", kQuadVertexShader, kQuadFragmentShader, {"aPos", "aUv", "aColor"}, whyNot) ||
        !focusProgram_.Build("focus", kQuadVertexShader, kFocusFragmentShader, {"aPos", "aUv", "aColor"}, whyNot) ||
        !transitionProgram_.Build("transition", kFullScreenVertexShader, kTransitionFragmentShader, {"aPos"}, whyNot) ||
        !lens_.Create(whyNot))
        return false;
    std::vector<GLushort> indices;
    indices.reserve(kMaxQuadsPerBatch * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
        // Two triangles share the diagonal from corner 0 to corner 2: the second quad (b = 4) gets
        // 4, 5, 6 and 4, 6, 7.
        auto b = static_cast<GLushort>(q * 4);
        for (GLushort k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(b + k));
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    const float strip[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &fullScreenBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, fullScreenBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof strip, strip, GL_STATIC_DRAW);
    vertices_.reserve(kMaxQuadsPerBatch * 4);
    return true;
}

void GlRenderer::Use(const GlProgram& program, const std::array<float, 16>& mvp) {
    // Quads still queued belong to the previous program and have to be drawn before the switch.
    Flush();
    current_ = &program;
    glUseProgram(program.id());
    glUniformMatrix4fv(program.Uniform("uMvp"), 1, GL_FALSE, mvp.data());
    glUniform1i(program.Uniform("uTex"), 0);
}

void GlRenderer::Push(const Corners& c, const TexCoords& st, const std::array<Color, 4>& colors, GLuint texture,
                      bool alphaOnly) {
    // 0 stands for no texture, so such a quad is dropped; it would otherwise match the empty state
    // of batchTexture_.
    if (texture == 0) return;
    // Only consecutive quads with the same state share a batch. Collecting them by texture across
    // the list would break the back-to-front order that blending needs.
    if (texture != batchTexture_ || alphaOnly != batchAlphaOnly_ || vertices_.size() >= kMaxQuadsPerBatch * 4) {
        Flush();
        batchTexture_ = texture;
        batchAlphaOnly_ = alphaOnly;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const Color& col = colors[k];
        vertices_.push_back({c[k].x, c[k].y, c[k].z, st[2 * k], st[2 * k + 1], col.r, col.g, col.b, col.a});
    }
}

void GlRenderer::PushQuad(const DrawQuad& q, float alpha) {
    // Our uv has (0, 0) at the picture's bottom left; GL's t runs down the PNG's rows.
    float u0 = q.uv.x, u1 = q.uv.x + q.uv.width, t0 = 1 - q.uv.y, t1 = 1 - (q.uv.y + q.uv.height);
    // Corners run bottom left, bottom right, top right, top left, so the last two take the top
    // colour. For uv y 0.25 and height 0.5, the bottom gets t = 0.75 and the top t = 0.25.
    Color c = WithAlpha(q.color, alpha);
    Color top = q.topColor ? WithAlpha(*q.topColor, alpha) : c;
    Push(q.corners, {u0, t0, u1, t0, u1, t1, u0, t1}, {c, c, top, top}, textures_.Get(q.texture), false);
}

void GlRenderer::Flush() {
    if (vertices_.empty() || !current_) {
        vertices_.clear();
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // The focus program has no such uniform; its location is then -1 and the setting is skipped.
    GLint alphaOnly = current_->Uniform("uAlphaOnly");
    if (alphaOnly >= 0) glUniform1f(alphaOnly, batchAlphaOnly_ ? 1.0f : 0.0f);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The offsets follow the order in which Push fills a vertex: three floats of position, two of
    // texture coordinate, four of colour.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    // Full-screen drawing feeds attribute 0 alone. That one stays enabled until the end of Draw.
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    vertices_.clear();
}

void GlRenderer::RenderViewInto(const DrawView& view, int width, int height) {
    const Color& cc = view.clearColor;
    if (view.clear) {
        glClearColor(cc.r, cc.g, cc.b, 1);
        // glClear ignores the viewport but obeys the scissor box set by RenderView, so only this
        // camera's part of the picture is cleared.
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (view.sky) {
        // The sky fills the viewport: clip space needs no camera.
        Use(quadProgram_, kIdentity);
        Color top = view.sky->top, under = view.sky->under;
        Push({Vector3{-1, -1, 0}, Vector3{1, -1, 0}, Vector3{1, 1, 0}, Vector3{-1, 1, 0}}, {0, 0, 1, 0, 1, 1, 0, 1},
             {under, under, top, top}, textures_.White(), false);
    }
    float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
    Use(quadProgram_, ViewProjection(view.camera, aspect));
    // Depth testing is off, so this order alone decides what covers what.
    for (std::size_t i : BackToFront(view)) PushQuad(view.quads[i], 1);
    Flush();
}

void GlRenderer::RenderFocus(const DrawView& view, int width, int height, const std::vector<std::size_t>& quads) {
    // What nothing covers (the sky, the background) is far away.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The values written are blur amounts, not colours: a nearer quad has to replace what lies
    // under it, not mix with it.
    glDisable(GL_BLEND);
    float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
    Use(focusProgram_, ViewProjection(view.camera, aspect));
    for (std::size_t i : quads) {
        const DrawQuad& q = view.quads[i];
        std::array<Color, 4> colors;
        for (std::size_t k = 0; k < 4; ++k) {
            // Worked out for each corner, so a quad that leans into the depth gets a gradient of
            // blur across it.
            float blur = FocusBlur(view.depthOfField, ViewDepth(view.camera, q.corners[k]));
            colors[k] = {blur, blur, blur, q.color.a};
        }
        float u0 = q.uv.x, u1 = q.uv.x + q.uv.width, t0 = 1 - q.uv.y, t1 = 1 - (q.uv.y + q.uv.height);
        Push(q.corners, {u0, t0, u1, t0, u1, t1, u0, t1}, colors, textures_.Get(q.texture), false);
    }
    // Has to come before blending is switched on again, or the last batch would be mixed into the
    // focus values.
    Flush();
    glEnable(GL_BLEND);
}

void GlRenderer::RenderView(const DrawView& view, PixelBox picture) {
    PixelBox box = ViewportBox(view.camera.viewport, picture);
    if (box.empty()) return;
    glViewport(box.x, box.y, box.width, box.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    RenderViewInto(view, box.width, box.height);
    glDisable(GL_SCISSOR_TEST);
    const DepthOfFieldSettings& dof = view.depthOfField;
    // Written as a negation so that a NaN radius also counts as no blur.
    if (!dof.enabled || !(dof.maxRadius > 0)) return;
    const DepthOfFieldRegion region =
        FindBlurRegion(view, box.width, box.height, [this](const std::string& path) { return textures_.MinAlpha(path); });
    if (region.blurs.empty() || !lens_.Prepare(box.width, box.height)) return;
    // The sharp view stays on the screen; the blur is laid over it where it shows.
    lens_.CaptureScene(box, region.blurs, dof.maxRadius);
    // RenderFocus sets neither a target nor a viewport of its own, so the lens has to be bound
    // first.
    lens_.BindFocus(region.blurs, dof.maxRadius);
    RenderFocus(view, box.width, box.height, region.focusQuads);  // the same aspect at its own size
    // Until the next Use, Flush drops quads instead of drawing them with a program that may no
    // longer be bound.
    current_ = nullptr;
    lens_.Compose(dof, box, region);
}

void GlRenderer::DrawGlyphs(const TextLayoutResult& layout, float alpha) {
    GLuint atlas = text_.Texture();
    float inv = 1.0f / static_cast<float>(text_.atlasSize());
    for (const PlacedGlyph& g : layout.glyphs) {
        const AtlasGlyph* a = text_.Glyph(g);
        if (!a) continue;
        // The pen is rounded to a whole pixel so the bitmap's columns fall on the picture's. Here
        // y runs up while offsetY runs down: with baseline 100, offsetY -20 and height 25, top is
        // 120 and bottom 95. In italics that top leans 4 pixels right and that bottom 1 pixel
        // left.
        float x0 = std::round(g.x) + static_cast<float>(a->offsetX);
        float top = g.baseline - static_cast<float>(a->offsetY);
        float x1 = x0 + static_cast<float>(a->box.width), bottom = top - static_cast<float>(a->box.height);
        // Italic leans the glyph about its baseline.
        float leanTop = g.italic ? (top - g.baseline) * 0.2f : 0, leanBottom = g.italic ? (bottom - g.baseline) * 0.2f : 0;
        float s0 = a->box.x * inv, s1 = (a->box.x + a->box.width) * inv;
        // Not flipped as in PushQuad: t0 already belongs to the glyph's top row, so the bottom
        // corners below take t1.
        float t0 = a->box.y * inv, t1 = (a->box.y + a->box.height) * inv;
        Color c = WithAlpha(g.color, alpha);
        for (int pass = 0; pass < (g.fakeBold ? 2 : 1); ++pass) {
            float dx = static_cast<float>(pass);
            Push({Vector3{x0 + leanBottom + dx, bottom, 0}, Vector3{x1 + leanBottom + dx, bottom, 0},
                  Vector3{x1 + leanTop + dx, top, 0}, Vector3{x0 + leanTop + dx, top, 0}},
                 {s0, t1, s1, t1, s1, t0, s0, t0}, {c, c, c, c}, atlas, true);
        }
    }
}

void GlRenderer::RenderLayer(const DrawLayer& layer, const std::vector<TextLayoutResult>& layouts, std::size_t& next,
                           PixelBox picture) {
    float alpha = std::clamp(layer.alpha, 0.0f, 1.0f);
    for (const DrawQuad& q : layer.quads) PushQuad(q, alpha);
    // Texts come after the layer's quads and so lie over them. The index advances even when
    // nothing is drawn, which keeps each text paired with its own layout.
    for (std::size_t k = 0; k < layer.texts.size(); ++k, ++next)
        if (next < layouts.size() && alpha > 0) DrawGlyphs(layouts[next], alpha);
}

void GlRenderer::RenderTransition(const DrawTransition& t, PixelBox picture) {
    float p = std::clamp(t.progress, 0.0f, 1.0f);
    // Nothing is lost at 0: the rim would start at 1.0, which is the distance of the picture's
    // corners, so the cover is 0 everywhere. NaN also ends here.
    if (!(p > 0)) return;
    Flush();
    current_ = nullptr;
    // Bound directly and not through Use, because this program has neither uMvp nor uTex. The
    // viewport is still the picture's, so the bars stay uncovered.
    glUseProgram(transitionProgram_.id());
    glUniform1f(transitionProgram_.Uniform("uProgress"), p);
    glUniform1f(transitionProgram_.Uniform("uAspect"), static_cast<float>(picture.width) / std::max(1, picture.height));
    glUniform4f(transitionProgram_.Uniform("uColor"), t.color.r, t.color.g, t.color.b, t.color.a);
    FullScreenQuad();
}

void GlRenderer::FullScreenQuad() {
    glBindBuffer(GL_ARRAY_BUFFER, fullScreenBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlRenderer::Draw(const DrawList& list, int fbWidth, int fbHeight, PixelBox picture) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, fbWidth, fbHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The scissor test would limit the clear below, and the bars would keep old pixels.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);  // the letterbox bars
    glClear(GL_COLOR_BUFFER_BIT);
    if (picture.empty()) return;
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<std::size_t> views(list.views.size());
    for (std::size_t i = 0; i < views.size(); ++i) views[i] = i;
    // Sorts indices, as the list is const; views of equal depth keep their list order.
    std::stable_sort(views.begin(), views.end(), [&](std::size_t a, std::size_t b) { return list.views[a].depth < list.views[b].depth; });
    for (std::size_t i : views) RenderView(list.views[i], picture);

    // Layers by sorting order; the layouts follow list order, so each layer keeps its first index.
    const std::vector<TextLayoutResult>& layouts = text_.Prepare(list);
    std::vector<std::size_t> firstText(list.layers.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < list.layers.size(); ++i) {
        // Layers with 2, 0 and 3 texts start at 0, 2 and 2.
        firstText[i] = count;
        count += list.layers[i].texts.size();
    }
    std::vector<std::size_t> order(list.layers.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return list.layers[a].sortingOrder < list.layers[b].sortingOrder; });
    // Each view leaves its own viewport behind, so the whole picture's is set again for the
    // layers.
    glViewport(picture.x, picture.y, picture.width, picture.height);
    Use(quadProgram_, Ortho(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    for (std::size_t i : order) {
        std::size_t next = firstText[i];
        RenderLayer(list.layers[i], layouts, next, picture);
    }
    Flush();
    if (list.transition) RenderTransition(*list.transition, picture);
    glDisableVertexAttribArray(0);
}

// Call it before the buffers are swapped. An empty box gives an empty image.
Image GlRenderer::ReadPicture(PixelBox picture) const {
    Image out;
    if (picture.empty()) return out;
    out.width = picture.width;
    out.height = picture.height;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(picture.x, picture.y, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // Makes the image opaque whatever alpha the framebuffer holds.
    for (std::size_t k = 3; k < out.rgba.size(); k += 4) out.rgba[k] = 255;
    // glReadPixels delivers the bottom row first, while an image file starts at the top.
    FlipRows(out);
    return out;
}

}  // namespace frontend

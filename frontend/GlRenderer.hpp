// The GL ES 2 renderer: draws a DrawList into the letterboxed picture of the default framebuffer, in the
// order DrawList.hpp states. Quads go out in batches that break only where the texture changes. A view
// with depth of field is drawn sharp into its viewport and copied, a focus picture that holds each
// pixel's blur amount is drawn beside it, and the blur is laid over the view where it shows
// (frontend/DepthOfFieldPass.hpp).
//
// Needs a current GL ES 2 context for its whole life (Init to destruction).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "frontend/DepthOfFieldLens.hpp"
#include "frontend/DepthOfFieldPass.hpp"
#include "frontend/DepthOfFieldRegion.hpp"
#include "frontend/DrawList.hpp"
#include "frontend/GlProgram.hpp"
#include "frontend/Image.hpp"
#include "frontend/PixelBox.hpp"
#include "frontend/TextDrawer.hpp"
#include "frontend/TextureCache.hpp"

namespace frontend {

class GlRenderer {
public:
    explicit GlRenderer(const FontSet* fonts);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string& whyNot);
    // After the context was lost and given back: every GL name of before is dead, so all are dropped and
    // made again (programs and buffers now, pictures on first use, the glyph atlas uploaded whole from its
    // copy in memory). Draws as before afterwards.
    bool Restore(std::string& whyNot);
    void Draw(const DrawList& list, int framebufferWidth, int framebufferHeight, PixelBox picture);
    // The picture as drawn (before the buffers are swapped), top row first.
    Image ReadPicture(PixelBox picture) const;

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    using Corners = std::array<engine::Vector3, 4>;
    using TexCoords = std::array<float, 8>;

    void Use(const GlProgram& program, const std::array<float, 16>& mvp);
    void Push(const Corners& corners, const TexCoords& st, const std::array<engine::Color, 4>& colors, GLuint texture,
              bool alphaOnly);
    void PushQuad(const DrawQuad& quad, float alpha);
    void Flush();

    void RenderViewInto(const DrawView& view, int width, int height);
    void RenderFocus(const DrawView& view, int width, int height, const std::vector<std::size_t>& quads);
    void RenderView(const DrawView& view, PixelBox picture);
    void RenderLayer(const DrawLayer& layer, const std::vector<TextLayoutResult>& layouts, std::size_t& nextLayout,
                   PixelBox picture);
    void DrawGlyphs(const TextLayoutResult& layout, float alpha);
    void RenderTransition(const DrawTransition& transition, PixelBox picture);
    void FullScreenQuad();
    void Release();

    TextureCache textures_;
    TextDrawer text_;
    GlProgram quadProgram_, focusProgram_, transitionProgram_;
    DepthOfFieldPass lens_;
    const GlProgram* current_ = nullptr;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0, fullScreenBuffer_ = 0;
    std::vector<Vertex> vertices_;
    GLuint batchTexture_ = 0;
    bool batchAlphaOnly_ = false;
};

}  // namespace frontend

// The draw list: everything one frame shows, as plain data. The model side (sprites, particles, UI,
// materials, cameras) fills it; the GL renderer draws it; tests read it. Nothing in it knows GL.
//
// Drawing order, which the renderer keeps:
//   1. every view (one per active camera) in ascending `depth`, each inside its viewport rectangle:
//      clear, the sky gradient, then the world quads by ascending `sortingOrder` and, within one order,
//      back to front by distance along the camera's forward axis (ties keep list order), then that view's
//      depth of field;
//   2. the screen layers (canvases over the screen or drawn by a camera) in ascending `sortingOrder`
//      (ties keep list order), each with its group alpha;
//   3. the full-screen transition, last, over everything.
// Positions: world units for views; screen pixels of the picture ((0, 0) bottom left) for layers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Math.hpp"
#include "frontend/TextLayout.hpp"

namespace frontend {

// The texture name of the soft round dot that particles without a picture of their own are drawn with.
inline constexpr const char* kSoftDotTexture = "*soft-dot";

struct DrawQuad {
    std::string texture;  // PNG path; empty for a plain colour; kSoftDotTexture for the soft dot
    // Bottom left, bottom right, top right, top left.
    std::array<engine::Vector3, 4> corners;
    engine::Rect uv{0, 0, 1, 1};  // of the texture, (0, 0) at its bottom left
    engine::Color color = engine::Color::White();
    // When set, the colour runs from `color` along the bottom edge to this along the top (the sky).
    std::optional<engine::Color> topColor;
    int sortingOrder = 0;  // world quads only: a higher order draws over a lower one, whatever the depth

    // A quad centred on `center` spanning twice `halfRight` and `halfUp` (sprites: the transform's right
    // and up axes scaled by half the sprite's world size).
    static DrawQuad Billboard(engine::Vector3 center, engine::Vector3 halfRight, engine::Vector3 halfUp);
    // An axis-aligned rectangle of screen pixels.
    static DrawQuad Screen(engine::Rect rect);
};

struct DrawGradient {
    engine::Color top;    // "_TopColor" of the sky material
    engine::Color under;  // "_UnderColor"
};

struct DrawText {
    std::string text;     // rich text unless `richText` is false
    TextBox box;          // screen pixels
    RunStyle style;       // base style; style.size in font units, times box.unitScale for pixels
    bool richText = true;
};

struct DepthOfFieldSettings {
    bool enabled = false;        // mode "off" or the bokeh-like blur
    float focusDistance = 10;    // world units in front of the camera
    float focusRange = 3;        // distance from the focus at which the blur reaches its full radius
    float maxRadius = 6;         // pixels of the picture
};

struct CameraView {
    engine::Vector3 position;
    engine::Quaternion rotation;
    float fieldOfView = 60;      // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    engine::Rect viewport{0, 0, 1, 1};  // normalised, clipped to the screen
};

struct DrawView {
    bool isMain = false;  // drawn by the main camera (the one taps are cast from)
    CameraView camera;
    float depth = 0;
    bool clear = true;
    engine::Color clearColor = engine::Color::Black();
    std::optional<DrawGradient> sky;
    std::vector<DrawQuad> quads;  // world space
    DepthOfFieldSettings depthOfField;
};

struct DrawLayer {
    int sortingOrder = 0;
    float alpha = 1;              // canvas-group alpha, multiplies everything in the layer
    std::vector<DrawQuad> quads;  // screen pixels (z ignored), drawn before the texts
    std::vector<DrawText> texts;
};

struct DrawTransition {
    float progress = 0;           // "_Progress": 0 shows the scene, 1 covers it
    engine::Color color = engine::Color::Black();
};

struct DrawList {
    std::vector<DrawView> views;
    std::vector<DrawLayer> layers;
    std::optional<DrawTransition> transition;

    // A view and a layer added at the end take the lists of one from before the last Clear, so that once
    // the first frames have sized them, a frame's list asks the heap for little more than its texts.
    DrawView& AddView(DrawView view) {
        if (!spareViews_.empty()) {
            view.quads = std::move(spareViews_.back().quads);
            view.quads.clear();
            spareViews_.pop_back();
        }
        return views.emplace_back(std::move(view));
    }
    DrawLayer& AddLayer() {
        if (spareLayers_.empty()) return layers.emplace_back();
        DrawLayer& layer = layers.emplace_back(std::move(spareLayers_.back()));
        spareLayers_.pop_back();
        layer.sortingOrder = 0;
        layer.alpha = 1;
        return layer;
    }

    void Clear() {
        for (DrawView& view : views) {
            view.quads.clear();
            spareViews_.push_back(std::move(view));
        }
        views.clear();
        for (DrawLayer& layer : layers) {
            layer.quads.clear();
            layer.texts.clear();
            spareLayers_.push_back(std::move(layer));
        }
        layers.clear();
        transition.reset();
    }

private:
    std::vector<DrawView> spareViews_;
    std::vector<DrawLayer> spareLayers_;
};

// The view-space depth of a world point (its distance along the camera's forward axis).
float ViewDepth(const CameraView& camera, engine::Vector3 world);
// Column-major 4x4 projection-times-view matrix for GL, with clip depth from nearClip to farClip.
std::array<float, 16> ViewProjection(const CameraView& camera, float aspect);
// Indices of the view's quads in drawing order: ascending sorting order, then back to front (farthest
// first), stable for equal depths.
std::vector<std::size_t> BackToFront(const DrawView& view);

}  // namespace frontend

#include "frontend/UiDraw.hpp"

#include <utility>

namespace frontend {

namespace {

DrawQuad ImageQuad(engine::UiGraphicDraw& item) {
    DrawQuad q;
    q.corners = item.corners;
    q.texture = std::move(item.texture);
    q.color = item.color;
    return q;
}

bool TextOf(engine::UiGraphicDraw& item, DrawText& out) {
    float canvasHeight = item.rectHeight;
    if (!(canvasHeight > 0) || !(item.screenRect.height > 0) || item.text.empty()) return false;
    out.text = std::move(item.text);
    out.richText = item.richText;
    out.box.rect = item.screenRect;
    out.box.anchor = AnchorOf(item.alignment);
    out.box.unitScale = item.screenRect.height / canvasHeight;
    out.style.size = static_cast<float>(item.fontSize);
    out.style.color = item.color;
    return true;
}

}  // namespace

TextAnchor AnchorOf(int engineAlignment) {
    // Both enumerations list the nine places in the same order, upper left to lower right.
    if (engineAlignment < 0 || engineAlignment > static_cast<int>(TextAnchor::LowerRight)) return TextAnchor::UpperLeft;
    return static_cast<TextAnchor>(engineAlignment);
}

void AddUi(engine::RenderList& model, DrawList& out) {
    int order = 0;
    DrawLayer* layer = nullptr;
    engine::EntityRef layerCanvas;
    for (engine::UiGraphicDraw& item : model.ui) {
        bool image = item.kind == engine::UiGraphicDraw::Kind::Image;
        // A layer per canvas; and a layer draws its quads before its texts, so an image over a text needs
        // a layer of its own.
        if (!layer || !(item.canvas == layerCanvas) || layer->alpha != item.groupAlpha || (image && !layer->texts.empty())) {
            layer = &out.AddLayer();
            layer->sortingOrder = order++;
            layer->alpha = item.groupAlpha;
            layerCanvas = item.canvas;
        }
        if (image) {
            layer->quads.push_back(ImageQuad(item));
        } else {
            DrawText text;
            if (TextOf(item, text)) layer->texts.push_back(std::move(text));
        }
    }
}

}  // namespace frontend

#include "frontend/UiDraw.hpp"

#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScreenSpace.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace frontend {

namespace {

// The element's corners on the screen, in the draw list's order (bottom left, bottom right, top right,
// top left); the UI lists them bottom left, top left, top right, bottom right.
std::array<engine::Vector3, 4> ScreenCorners(const engine::RectTransform& rt, const engine::Camera* camera) {
    engine::Vector3 w[4];
    rt.GetWorldCorners(w);
    std::array<engine::Vector3, 4> out;
    const int order[4] = {0, 3, 2, 1};
    for (int k = 0; k < 4; ++k) {
        engine::Vector2 s = engine::UiWorldToScreenPoint(camera, w[order[k]]);
        out[static_cast<std::size_t>(k)] = {s.x, s.y, 0};
    }
    return out;
}

DrawQuad ImageQuad(const engine::Image& image, const engine::UiDrawItem& item, engine::Color color) {
    DrawQuad q;
    q.corners = ScreenCorners(*image.rectTransform(), item.canvas->eventCamera());
    if (image.sprite) q.texture = image.sprite->imagePath();
    q.color = color;
    return q;
}

bool TextOf(const engine::Text& label, const engine::UiDrawItem& item, engine::Color color, DrawText& out) {
    float canvasHeight = label.rectTransform()->rect().height;
    if (!(canvasHeight > 0) || !(item.screenRect.height > 0) || label.text.empty()) return false;
    out.text = label.text;
    out.richText = label.richText;
    out.box.rect = item.screenRect;
    out.box.anchor = AnchorOf(static_cast<int>(label.alignment));
    out.box.unitScale = item.screenRect.height / canvasHeight;
    out.style.size = static_cast<float>(label.fontSize);
    out.style.color = color;
    return true;
}

}  // namespace

TextAnchor AnchorOf(int engineAlignment) {
    // Both enumerations list the nine places in the same order, upper left to lower right.
    if (engineAlignment < 0 || engineAlignment > static_cast<int>(TextAnchor::LowerRight)) return TextAnchor::UpperLeft;
    return static_cast<TextAnchor>(engineAlignment);
}

void AddUi(engine::Runtime& runtime, DrawList& out) {
    auto* ui = runtime.findSystem<engine::UiSystem>();
    if (!ui) return;
    int order = 0;
    DrawLayer* layer = nullptr;
    const engine::Canvas* layerCanvas = nullptr;
    for (const engine::UiDrawItem& item : ui->DrawList()) {
        engine::Graphic& g = *item.graphic;
        float group = engine::CombinedGroupState(g.entity()).alpha;
        engine::Color color = g.color;
        if (!(group > 0) || !(color.a > 0) || !item.canvas) continue;
        const auto* label = dynamic_cast<const engine::Text*>(&g);
        const auto* image = dynamic_cast<const engine::Image*>(&g);
        if (!label && !image) continue;
        // A layer per canvas; and a layer draws its quads before its texts, so an image over a text needs
        // a layer of its own.
        if (!layer || item.canvas != layerCanvas || layer->alpha != group || (image && !layer->texts.empty())) {
            out.layers.emplace_back();
            layer = &out.layers.back();
            layer->sortingOrder = order++;
            layer->alpha = group;
            layerCanvas = item.canvas;
        }
        if (image) {
            layer->quads.push_back(ImageQuad(*image, item, color));
        } else {
            DrawText text;
            if (TextOf(*label, item, color, text)) layer->texts.push_back(std::move(text));
        }
    }
}

}  // namespace frontend

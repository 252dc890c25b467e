/*
 * Adds one draw entry to the render list for each image or text that UiSystem visits and that is
 * not fully transparent. Entries keep the visiting order, so later ones draw on top.
 */
#include "engine/ui/UiRenderPart.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void AddUiToRenderList(Runtime& runtime, RenderList& out) {
    auto* ui = runtime.findSystem<UiSystem>();
    if (!ui) return;
    UiLayoutPass pass;
    ui->VisitShown([&out](Graphic& g, Canvas& canvas, const GroupState& groups) {
        const float group = groups.alpha;
        // Written as "not above zero" so that a NaN alpha is skipped too.
        if (!(group > 0) || !(g.color.a > 0)) return;
        const auto* label = ComponentAs<Text>(g);
        const auto* image = ComponentAs<Image>(g);
        if (!label && !image) return;
        // Only what is seen is measured: the corners once, for the rectangle and the quad alike.
        const RectTransform& rt = *g.rectTransform();
        Vector2 screen[4];
        rt.GetScreenCorners(canvas.eventCamera(), screen);
        UiGraphicDraw draw;
        draw.entity = EntityRef(&g.entity());
        draw.canvas = EntityRef(&canvas.entity());
        draw.color = g.color;
        draw.groupAlpha = group;
        draw.screenRect = RectTransform::BoundsOf(screen);
        if (image) {
            // The UI lists corners bottom left, top left, top right, bottom right.
            draw.kind = UiGraphicDraw::Kind::Image;
            // Reverses the winding but keeps the first corner: k = 0, 1, 2, 3 reads screen corners
            // 0, 3, 2, 1, giving bottom left, bottom right, top right, top left.
            for (std::size_t k = 0; k < 4; ++k) {
                const Vector2& s = screen[(4 - k) % 4];
                draw.corners[k] = {s.x, s.y, 0};
            }
            // An image without a sprite is still added, with its colour and no texture set.
            if (image->sprite) draw.texture = image->sprite->imagePath();
        } else {
            draw.kind = UiGraphicDraw::Kind::Text;
            draw.text = label->text;
            draw.richText = label->richText;
            draw.alignment = static_cast<int>(label->alignment);
            draw.fontSize = label->fontSize;
            draw.rectHeight = rt.rect().height;
        }
        out.ui.push_back(std::move(draw));
    });
}

}  // namespace engine

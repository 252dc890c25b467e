/*
 * Keeps a UI element on a world target in a way that depends on the canvas's render mode. The
 * target's screen point serves directly as the position on an overlay canvas and is converted to
 * canvas coordinates on a camera canvas; on a world-space canvas the element is only turned. Start
 * caches the rectangles, while the main camera is looked up every frame.
 */
#include "game/exploration/PlayerUI.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/ScreenSpace.hpp"

namespace game {

void PlayerUI::Register(engine::TypeRegistry& registry) {
    constexpr engine::FieldOptions runTime{.sceneSettable = false};
    registry.Add<PlayerUI>("PlayerUI")
        .Field("canvas", &PlayerUI::canvas)
        .Field("targetTfm", &PlayerUI::targetTfm)
        .Field("canvasRectTfm", &PlayerUI::canvasRectTfm, runTime)
        .Field("myRectTfm", &PlayerUI::myRectTfm, runTime)
        .Field("offset", &PlayerUI::offset, runTime);
}

void PlayerUI::Start() {
    canvasRectTfm = canvas ? canvas->entity().GetComponent<engine::RectTransform>() : nullptr;
    myRectTfm = entity().GetComponent<engine::RectTransform>();
}

void PlayerUI::Update() {
    engine::Camera* main = engine::Camera::Main(runtime());
    // With any of these absent the element stays where it was last put.
    if (!canvas || !targetTfm || main == nullptr) return;
    engine::Vector3 screen = main->WorldToScreenPoint(targetTfm->position() + offset);
    switch (canvas->renderMode) {
        case engine::RenderMode::ScreenSpaceOverlay:
            transform().SetPosition({screen.x, screen.y, 0});
            break;
        case engine::RenderMode::ScreenSpaceCamera: {
            engine::Vector2 local;
            // The result is relative to the canvas rectangle, so it fits as a local position only
            // while the element's parent shares the canvas's origin and scale.
            if (canvasRectTfm &&
                engine::ScreenPointToLocalPointInRectangle(*canvasRectTfm, {screen.x, screen.y}, main, local))
                transform().SetLocalPosition({local.x, local.y, 0});
            break;
        }
        case engine::RenderMode::WorldSpace:
            transform().LookAt(main->transform().position());
            break;
    }
}

}  // namespace game

// The pop-up panel: a half-transparent dimming layer fades in behind it and the panel slides into view.
//
//   PanelFadeIn   activate `fadePanel`, fade its image to 0.5 in 0.2 s, then slide `mainPanel` to
//                 (0, -400) in 0.2 s (in-out-quad); then FinishMove clears UIMovingNow.
//   PanelFadeOut  slide `mainPanel` to (0, 400) in 0.2 s (in-out-quad), then fade `fadePanel`'s image to
//                 0 in 0.2 s; then FinishMoveClose deactivates `fadePanel` and clears UIMovingNow.
//
// UIMovingNow is shared by every UIOpenClose: while any of them opens or closes, every request to any
// of them is dropped (not queued). If the component running a move is destroyed first (a scene change
// mid-slide), its tweens die without completing, so it clears the flag itself; otherwise the pop-ups
// would stay locked for the rest of the run.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

class UIOpenClose : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;  // of `mainPanel`, taken at start
    engine::EntityRef fadePanel;  // carries the image whose alpha fades
    engine::EntityRef mainPanel;

    static bool UIMovingNow;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void OnDestroy() override;
    void PanelFadeIn();
    void PanelFadeOut();

private:
    void FinishMove();
    void FinishMoveClose();
    engine::RectTransform* PanelRect();

    bool moving_ = false;  // this instance holds UIMovingNow
};

}  // namespace game

/*
 * Opens and closes a pop-up made of a dimming layer and a sliding panel, one move at a time across
 * all instances. A request takes the shared flag, runs a two-step sequence and gives the flag back
 * in its finishing method. OnDestroy gives it back when the sequence cannot finish.
 */
#include "game/menus/UIOpenClose.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

bool UIOpenClose::UIMovingNow = false;

void UIOpenClose::Register(engine::TypeRegistry& registry) {
    registry.Add<UIOpenClose>("UIOpenClose")
        .Field("rectTransform", &UIOpenClose::rectTransform, {.sceneSettable = false})
        .Field("fadePanel", &UIOpenClose::fadePanel)
        .Field("mainPanel", &UIOpenClose::mainPanel)
        .Static("UIMovingNow", &UIOpenClose::UIMovingNow)
        .Op("PanelFadeIn", &UIOpenClose::PanelFadeIn)
        .Op("PanelFadeOut", &UIOpenClose::PanelFadeOut);
}

void UIOpenClose::Start() { rectTransform = mainPanel ? mainPanel->GetComponent<engine::RectTransform>() : nullptr; }

// Only the instance that holds the flag may clear it: if one pop-up is sliding while another is
// destroyed, the other's moving_ is false and the lock stays.
void UIOpenClose::OnDestroy() {
    if (moving_) UIMovingNow = false;
}

engine::RectTransform* UIOpenClose::PanelRect() {
    // Looks the panel up again when a move is requested before Start has filled rectTransform.
    if (!rectTransform && mainPanel) rectTransform = mainPanel->GetComponent<engine::RectTransform>();
    return rectTransform.get();
}

namespace {

engine::Image* ImageOf(const engine::EntityRef& e) { return e ? e->GetComponent<engine::Image>() : nullptr; }

}  // namespace

void UIOpenClose::PanelFadeIn() {
    if (UIMovingNow) return;
    UIMovingNow = true;
    moving_ = true;
    // A finished close leaves the layer inactive, so it has to be switched on before its image can
    // be seen fading.
    if (fadePanel) fadePanel->SetActive(true);
    engine::Sequence seq(runtime());
    if (engine::Image* dim = ImageOf(fadePanel)) seq.Append(engine::TweenAlpha(*dim, 0.5f, 0.2f));
    if (engine::RectTransform* rect = PanelRect())
        seq.Append(engine::TweenAnchoredPosition(*rect, {0, -400}, 0.2f).SetEase(engine::Ease::InOutQuad));
    seq.SetLink(entity()).OnComplete([this] { FinishMove(); });
}

// The panel leaves first and the dimming lifts after it. With both parts present the lock lasts
// 0.4 s.
void UIOpenClose::PanelFadeOut() {
    if (UIMovingNow) return;
    UIMovingNow = true;
    moving_ = true;
    engine::Sequence seq(runtime());
    if (engine::RectTransform* rect = PanelRect())
        seq.Append(engine::TweenAnchoredPosition(*rect, {0, 400}, 0.2f).SetEase(engine::Ease::InOutQuad));
    if (engine::Image* dim = ImageOf(fadePanel)) seq.Append(engine::TweenAlpha(*dim, 0, 0.2f));
    seq.SetLink(entity()).OnComplete([this] { FinishMoveClose(); });
}

void UIOpenClose::FinishMove() {
    moving_ = false;
    UIMovingNow = false;
}

void UIOpenClose::FinishMoveClose() {
    // The layer goes off only here, after the fade, since doing it earlier would cut the dimming
    // off abruptly.
    if (fadePanel) fadePanel->SetActive(false);
    moving_ = false;
    UIMovingNow = false;
}

}  // namespace game

/*
 * Moves a menu bar and fades a second panel as one tween sequence, then swaps two buttons. Each
 * move builds its sequence from whichever parts exist, and the completion callback leads to
 * ButtonOnOff. The shared flag is raised when a move begins and lowered when one ends.
 */
#include "game/menus/UIMove.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiTweens.hpp"

namespace game {

bool UIMove::UIMovingNow = false;

void UIMove::Register(engine::TypeRegistry& registry) {
    registry.Add<UIMove>("UIMove")
        .Field("rectTransform", &UIMove::rectTransform, {.sceneSettable = false})
        .Field("panel", &UIMove::panel)
        .Field("panel2", &UIMove::panel2)
        .Field("closebutton", &UIMove::closebutton)
        .Field("openbutton", &UIMove::openbutton)
        .Static("UIMovingNow", &UIMove::UIMovingNow)
        .Op("MenuMoveDown", &UIMove::MenuMoveDown)
        .Op("MenuMoveUp", &UIMove::MenuMoveUp);
}

void UIMove::Start() {
    rectTransform = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    // The flag is static, so a slide cut short by a scene change could leave it true; a fresh
    // start clears it.
    UIMovingNow = false;
}

// A move asked for before our start (by the story's first block) still finds the bar.
engine::RectTransform* UIMove::PanelRect() {
    if (!rectTransform && panel) rectTransform = panel->GetComponent<engine::RectTransform>();
    return rectTransform.get();
}

namespace {

engine::CanvasGroup* GroupOf(const engine::EntityRef& e) { return e ? e->GetComponent<engine::CanvasGroup>() : nullptr; }

}  // namespace

// Appended steps run one after the other, so the panel starts to fade only once the bar has
// arrived, 0.3 s in, and the buttons swap at 0.5 s.
void UIMove::MenuMoveDown() {
    UIMovingNow = true;
    engine::Sequence seq(runtime());
    if (engine::RectTransform* rect = PanelRect())
        seq.Append(engine::TweenAnchoredPosition(*rect, {0, -100}, 0.3f).SetEase(engine::Ease::InOutQuad));
    if (engine::CanvasGroup* group = GroupOf(panel2)) seq.Append(engine::TweenAlpha(*group, 0, 0.2f));
    seq.SetLink(entity()).OnComplete([this] { ButtonOnOff(); });
}

// The order is reversed here: the panel is fully visible after 0.1 s, before the bar starts to
// rise.
void UIMove::MenuMoveUp() {
    UIMovingNow = true;
    engine::Sequence seq(runtime());
    if (engine::CanvasGroup* group = GroupOf(panel2)) seq.Append(engine::TweenAlpha(*group, 1, 0.1f));
    if (engine::RectTransform* rect = PanelRect())
        seq.Append(engine::TweenAnchoredPosition(*rect, {0, 140}, 0.4f).SetEase(engine::Ease::InOutQuad));
    seq.SetLink(entity()).OnComplete([this] { ButtonOnOff(); });
}

// Each button is flipped from its own state, not set to a known one. The swap therefore needs
// exactly one of them active beforehand; if both were active, both would go off.
void UIMove::ButtonOnOff() {
    if (closebutton) closebutton->SetActive(!closebutton->activeSelf());
    if (openbutton) openbutton->SetActive(!openbutton->activeSelf());
    UIMovingNow = false;
}

}  // namespace game

// A shop item's price button.
#include "game/progression/UIshopButton.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/progression/PriceLabel.hpp"

namespace game {

// Keeps a shop button in step with the fish count. Start reads the price once, Update copies the
// count and restyles the button each frame, and a press is judged on the count Update stored last.
// A failed price read blocks both through priceRead_.
void UIshopButton::Register(engine::TypeRegistry& registry) {
    registry.Add<UIshopButton>("UIshopButton")
        .Field("shopPanel", &UIshopButton::shopPanel)
        .Field("buttonPanel", &UIshopButton::buttonPanel)
        .Field("counter", &UIshopButton::counter)
        .Field("scoreF", &UIshopButton::scoreF, {.sceneSettable = false})
        .Field("numTxt", &UIshopButton::numTxt)
        .Field("setumeiTxt", &UIshopButton::setumeiTxt)
        .Field("useFish", &UIshopButton::useFish, {.sceneSettable = false})
        .Field("btn", &UIshopButton::btn, {.sceneSettable = false})
        .Op("ItemKaihou", &UIshopButton::ItemKaihou);
}

void UIshopButton::Start() { priceRead_ = StartPriceButton(*this, numTxt.get(), useFish, btn); }

void UIshopButton::Update() {
    if (counter) scoreF = counter->scoreFish;
    // StartPriceButton has already turned the button off. Going on would compare with a useFish
    // still at 0, and ShowAffordable would turn it back on.
    if (!priceRead_) return;
    ShowAffordable(numTxt.get(), setumeiTxt.get(), btn.get(), scoreF >= useFish);
}

void UIshopButton::ItemKaihou() { OpenWhenPaid(priceRead_ && scoreF >= useFish, shopPanel, buttonPanel); }

}  // namespace game

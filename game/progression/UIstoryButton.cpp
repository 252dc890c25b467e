// A story chapter's price button.
#include "game/progression/UIstoryButton.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Counter.hpp"
#include "game/progression/PriceLabel.hpp"

namespace game {

// Compares the nut count with a price read once at start, and uses the same comparison for the
// look of the button and for the press. Update must have run for the press to see a current count,
// because StoryKaihou reads the stored scoreK and not the counter.
void UIstoryButton::Register(engine::TypeRegistry& registry) {
    registry.Add<UIstoryButton>("UIstoryButton")
        .Field("storyPanel", &UIstoryButton::storyPanel)
        .Field("buttonPanel", &UIstoryButton::buttonPanel)
        .Field("counter", &UIstoryButton::counter)
        .Field("scoreK", &UIstoryButton::scoreK, {.sceneSettable = false})
        .Field("numTxt", &UIstoryButton::numTxt)
        .Field("setumeiTxt", &UIstoryButton::setumeiTxt)
        .Field("useKinomi", &UIstoryButton::useKinomi, {.sceneSettable = false})
        .Field("btn", &UIstoryButton::btn, {.sceneSettable = false})
        .Op("StoryKaihou", &UIstoryButton::StoryKaihou);
}

void UIstoryButton::Start() { priceRead_ = StartPriceButton(*this, numTxt.get(), useKinomi, btn); }

void UIstoryButton::Update() {
    if (counter) scoreK = counter->scoreKinomi;
    // Without a price, useKinomi keeps its initial 0 and any count from 0 up would seem enough, so
    // the button is left in the off state Start gave it.
    if (!priceRead_) return;
    ShowAffordable(numTxt.get(), setumeiTxt.get(), btn.get(), scoreK >= useKinomi);
}

void UIstoryButton::StoryKaihou() { OpenWhenPaid(priceRead_ && scoreK >= useKinomi, storyPanel, buttonPanel); }

}  // namespace game

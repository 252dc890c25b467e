// What the two kinds of price button share: reading the price off its label, and showing every frame
// whether it can be paid. A price that can be paid draws the price and the description in the darker
// colour and lets the button be pressed; one that cannot draws them lighter and turns the button off.
#pragma once

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Button;
class Component;
class Entity;
class Text;
}  // namespace engine

namespace game {

inline constexpr engine::Color kPriceAffordable{0.2f, 0.2f, 0.4f, 1};
inline constexpr engine::Color kPriceTooHigh{0.5f, 0.5f, 0.6f, 1};

// The price on `label` as a decimal integer (spaces around it allowed). A label that holds anything else (or is missing) is a
// scene fault: false, and the log names the label's text and the button's entity, so that the button
// can stay off instead of selling for nothing.
bool ReadPrice(const engine::Text* label, const engine::Entity& button, int& price);

void ShowAffordable(engine::Text* price, engine::Text* description, engine::Button* button, bool affordable);

// The start step of a price button: takes the button on its own entity and reads the price; when the
// label holds none, the button is turned off and false returned.
bool StartPriceButton(engine::Component& self, const engine::Text* label, int& price, engine::Ref<engine::Button>& button);

// A press that is paid for shows `panel` in place of `holder`; one that is not does nothing.
void OpenWhenPaid(bool paid, const engine::EntityRef& panel, const engine::EntityRef& holder);

}  // namespace game

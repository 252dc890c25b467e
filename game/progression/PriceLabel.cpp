// Price labels of the story and shop buttons.
#include "game/progression/PriceLabel.hpp"

#include <climits>
#include <string>
#include <string_view>

#include "engine/app/Log.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {

// Authors may leave a space around the number; that still reads as the price.
std::string_view Trimmed(std::string_view s) {
    // The set covers tabs and line breaks as well as spaces, so a label that ends in a newline
    // still reads as a number.
    const char* space = " \t\r\n";
    const auto first = s.find_first_not_of(space);
    // An empty or all-space text must leave here, because substr would throw if it were given npos
    // as its start.
    if (first == std::string_view::npos) return {};
    // For " 12 " the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1 =
    // 2.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

// `price` is written only on success, so after a failure the caller still holds its earlier value.
bool ReadPrice(const engine::Text* label, const engine::Entity& button, int& price) {
    long long value = 0;
    // The value is parsed as 64 bits and range-checked before it is narrowed: 3000000000 is above
    // INT_MAX and is refused, not wrapped into a wrong price.
    if (label != nullptr && engine::ParseInt64(Trimmed(label->GetText()), value) && value >= INT_MIN && value <= INT_MAX) {
        price = static_cast<int>(value);
        return true;
    }
    if (label == nullptr) {
        engine::Log("price button '" + button.Path() + "' has no price label; the button stays off");
    } else {
        engine::Log("price label '" + label->entity().Path() + "' of the button '" + button.Path() + "' holds '" +
                    label->GetText() + "', not a whole number; the button stays off");
    }
    return false;
}

void ShowAffordable(engine::Text* price, engine::Text* description, engine::Button* button, bool affordable) {
    const engine::Color color = affordable ? kPriceAffordable : kPriceTooHigh;
    // Each reference is tested on its own, so a button without a description still changes its
    // colour and state.
    if (price != nullptr) price->SetColor(color);
    if (description != nullptr) description->SetColor(color);
    if (button != nullptr) button->SetInteractable(affordable);
}

bool StartPriceButton(engine::Component& self, const engine::Text* label, int& price, engine::Ref<engine::Button>& button) {
    // The button is looked up before the price is read, because a failed read has to turn it off
    // straight away.
    button = self.entity().GetComponent<engine::Button>();
    const bool read = ReadPrice(label, self.entity(), price);
    if (!read && button) button->SetInteractable(false);
    return read;
}

void OpenWhenPaid(bool paid, const engine::EntityRef& panel, const engine::EntityRef& holder) {
    if (!paid) return;
    if (panel) panel->SetActive(true);
    if (holder) holder->SetActive(false);
}

}  // namespace game

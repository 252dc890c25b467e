// The price button of a shop item, priced in fish: the story button's twin (see UIstoryButton.hpp) with
// the fish count in place of the nuts. Pressed with enough fish, it opens its shop panel in place of the
// panel holding the button. It spends nothing and raises no level: that is the opened panel's business.
// (Not to be confused with KaihouLevel.ItemKaihou, which unlocks the item menu.)
//
//   Start       reads the price from numTxt's text into useFish; takes the button on its own entity.
//               A label that is not a whole number keeps the button off for good (the log says which).
//   Update      scoreF = counter.scoreFish; below the price: lighter colour, button off; otherwise
//               darker colour, button on.
//   ItemKaihou (bound to the press) opens shopPanel and hides buttonPanel when scoreF >= useFish.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Button;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class Counter;

class UIshopButton : public engine::Component {
public:
    engine::EntityRef shopPanel;
    engine::EntityRef buttonPanel;
    engine::Ref<Counter> counter;
    int scoreF = 0;
    engine::Ref<engine::Text> numTxt;
    engine::Ref<engine::Text> setumeiTxt;
    int useFish = 0;
    engine::Ref<engine::Button> btn;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;

    void ItemKaihou();

private:
    bool priceRead_ = false;
};

}  // namespace game

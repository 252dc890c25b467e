// The price button of a story chapter, priced in nuts. It shows every frame whether the nuts on the
// counter pay the price on its label and, when pressed with enough of them, opens its chapter's panel in
// place of the panel holding the button. It spends nothing and raises no level: paying and unlocking
// are the business of the opened chapter.
//
//   Start       reads the price from numTxt's text into useKinomi; takes the button on its own entity.
//               A label that is not a whole number keeps the button off for good (the log says which).
//   Update      scoreK = counter.scoreKinomi; below the price: lighter colour, button off; otherwise
//               darker colour, button on.
//   StoryKaihou (bound to the press) opens storyPanel and hides buttonPanel when scoreK >= useKinomi.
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

class UIstoryButton : public engine::Component {
public:
    engine::EntityRef storyPanel;
    engine::EntityRef buttonPanel;
    engine::Ref<Counter> counter;
    int scoreK = 0;
    engine::Ref<engine::Text> numTxt;
    engine::Ref<engine::Text> setumeiTxt;
    int useKinomi = 0;
    engine::Ref<engine::Button> btn;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;
    void Update() override;

    void StoryKaihou();

private:
    bool priceRead_ = false;
};

}  // namespace game

// One slot of the item page: shows its item's description in the page's information text while its
// button holds the focus (OnSelected and OnDeselected are bound to the button's focus events in the slot
// template). At start it finds the catalogue on the entity named "UI_script" and the text label at
// "Information/Text" under its great-grandparent, the page (and says so in the log when it is not there).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class StatusWindowItemDataBase;

class ItemButton : public engine::Component {
public:
    engine::Ref<engine::Text> informationText;
    engine::Ref<StatusWindowItemDataBase> itemDataBase;
    int itemNum = 0;

    static void Register(engine::TypeRegistry& registry);

    void Start() override;

    void OnSelected();
    void OnDeselected();
    void SetItemNum(int number) { itemNum = number; }
    int GetItemNum() const { return itemNum; }

private:
    void FindTargets();
    bool warned_ = false;
};

}  // namespace game
